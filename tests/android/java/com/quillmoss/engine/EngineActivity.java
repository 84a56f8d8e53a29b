// The engine's host activity as the bridge test plays it: the game library's entry points, and
// openURL recording the links and the thread that asked.
package com.quillmoss.engine;

import java.util.ArrayList;
import java.util.List;

public class EngineActivity {
    public static final List<String> links = new ArrayList<>();
    public static volatile Thread linkThread;

    public static void openURL(String link) {
        synchronized (links) {
            links.add(link);
        }
        linkThread = Thread.currentThread();
    }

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
