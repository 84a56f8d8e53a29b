// Drives the game library through its JNI entry points the way the Android activity does: the
// library is loaded, the UI thread (this program's main thread) reports the surface, touches and
// pause/resume, and a game thread calls nativeRender once a frame.
//   java BridgeTest MODE LIBRARY ASSETS FILES_DIR LINK
// MODE "host": a French device; getLanguage is asked on the game thread and its answer is used, a
//   one-second hold on the parents' button opens LINK through openURL on the game thread, nothing
//   opens while the game is in the background; in the parent settings, switching off the only
//   activity that is on calls warnSettings on the game thread.
// MODE "missing": the host class lacks its methods (or is missing) and the activity has no openURL;
//   the game starts in English and a hold on the parents' button opens nothing and breaks nothing.
import com.quillmoss.engine.EngineActivity;
import com.quillmoss.kolirama.Kolirama;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.regex.Pattern;

public class BridgeTest {
    // On a 1024 x 640 surface, in Android's pixels from the top-left: the main menu's parents'
    // button and settings wheel, and the parent settings' switch of activity 1.
    static final float PARENTS_X = 874, PARENTS_Y = 153;
    static final float SETTINGS_X = 584, SETTINGS_Y = 520;
    static final float ACTIVITY1_X = 448, ACTIVITY1_Y = 91;
    static final long TIMEOUT_MS = 60_000;

    static volatile boolean running = true;
    static volatile Thread gameThread;
    static volatile Throwable gameFailure;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("BridgeTest: " + what);
            System.exit(1);
        }
    }

    interface Condition {
        boolean holds() throws Exception;
    }

    static boolean waitFor(Condition c, long ms) throws Exception {
        final long end = System.currentTimeMillis() + ms;
        while (System.currentTimeMillis() < end) {
            if (c.holds()) return true;
            check(gameFailure == null, "the game thread failed: " + gameFailure);
            Thread.sleep(20);
        }
        return c.holds();
    }

    static boolean stored(Path files, String pattern) throws Exception {
        Path settings = files.resolve("settings.json");
        return Files.exists(settings) && Pattern.compile(pattern).matcher(Files.readString(settings)).find();
    }

    static void hold(float x, float y, long ms) throws Exception {
        EngineActivity.nativeTouchesBegin(1, x, y);
        Thread.sleep(ms);
        EngineActivity.nativeTouchesEnd(1, x, y);
        Thread.sleep(100);
    }

    static void hold(long ms) throws Exception {
        hold(PARENTS_X, PARENTS_Y, ms);
    }

    static int linkCount() {
        synchronized (EngineActivity.links) {
            return EngineActivity.links.size();
        }
    }

    public static void main(String[] args) throws Exception {
        final String mode = args[0];
        System.load(args[1]);
        final Path files = Path.of(args[3]);
        final String link = args[4];
        if (mode.equals("host")) {
            // As a parent left it: only activity 1 on.
            StringBuilder settings = new StringBuilder("{\"setup_7\": true, \"options_sound\": true");
            for (int n = 1; n <= 18; ++n) settings.append(", \"options_" + n + "\": " + (n == 1));
            Files.writeString(files.resolve("settings.json"), settings.append("}").toString());
        }
        EngineActivity.nativeSetPaths(args[2], args[3]);

        gameThread = new Thread(() -> {
            try {
                while (running) {
                    EngineActivity.nativeRender();
                    Thread.sleep(8);
                }
            } catch (Throwable t) {
                gameFailure = t;
            }
        }, "game");
        gameThread.start();
        EngineActivity.nativeInit(1024, 640);

        if (mode.equals("host")) {
            check(waitFor(() -> Kolirama.languageCalls > 0, TIMEOUT_MS), "getLanguage was never called");
            check(Kolirama.languageThread == gameThread, "getLanguage was called on " + Kolirama.languageThread);
            check(waitFor(() -> stored(files, "\"EN\":\\s*false"), TIMEOUT_MS),
                  "the French answer of getLanguage was not used (\"EN\" is not stored false)");
            // The menu comes after the boot scenes: hold until the link opens.
            check(waitFor(() -> {
                hold(1300);
                return linkCount() > 0;
            }, TIMEOUT_MS), "a held parents' button never opened a link");
            check(EngineActivity.links.get(0).equals(link), "opened " + EngineActivity.links + " instead of " + link);
            check(EngineActivity.linkThread == gameThread, "openURL was called on " + EngineActivity.linkThread);

            EngineActivity.nativeOnPause();
            hold(1500);
            check(linkCount() == 1, "a link opened while the game was in the background");
            EngineActivity.nativeOnResume();
            check(waitFor(() -> {
                hold(1300);
                return linkCount() > 1;
            }, 10_000), "after the return a held button opened nothing");
            check(Kolirama.languageCalls == 1, "getLanguage was called " + Kolirama.languageCalls + " times");

            hold(SETTINGS_X, SETTINGS_Y, 1300);
            Thread.sleep(2500);  // the parent settings come
            hold(ACTIVITY1_X, ACTIVITY1_Y, 50);
            check(waitFor(() -> Kolirama.warnings > 0, 10_000), "switching off the last activity did not warn");
            check(Kolirama.warningThread == gameThread, "warnSettings was called on " + Kolirama.warningThread);
        } else {
            check(waitFor(() -> stored(files, "\"EN\":\\s*true"), TIMEOUT_MS),
                  "without getLanguage the game did not start in English");
            // Long enough for the menu and a hold on the parents' button with no openURL to call.
            Thread.sleep(5500);
            hold(1500);
            EngineActivity.nativeOnPause();
            EngineActivity.nativeOnResume();
            Thread.sleep(300);
        }
        running = false;
        gameThread.join();
        check(gameFailure == null, "the game thread failed: " + gameFailure);
        System.out.println("BridgeTest " + mode + ": passed");
    }
}
