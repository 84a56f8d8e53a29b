// An engine's host activity without openURL: links cannot be opened.
package com.quillmoss.engine;

public class EngineActivity {
    public static native void nativeSetPaths(String assets, String files);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id);
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
