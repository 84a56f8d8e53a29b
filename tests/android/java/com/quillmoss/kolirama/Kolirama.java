// The game's host class as the bridge test plays it: a French device, a warning that is counted.
package com.quillmoss.kolirama;

public class Kolirama {
    public static volatile int languageCalls;
    public static volatile Thread languageThread;
    public static volatile int warnings;
    public static volatile Thread warningThread;

    public static String getLanguage() {
        languageThread = Thread.currentThread();
        ++languageCalls;
        return "fr";
    }

    public static void warnSettings() {
        warningThread = Thread.currentThread();
        ++warnings;
    }
}
