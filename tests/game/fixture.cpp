// The scenario fixture: builds the made-up asset folder once per test run and a fresh director
// for every test.
#include "fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/gfx/textures.h"
#include "engine/input/touch.h"
#include "engine/platform/files.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "game/app/app_delegate.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/question.h"
#include "game/recordings/recordings.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "headless_run.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Side in pixels of the made-up pictures. The atlas entries state the same size, as each frame
// covers its whole page from 0, 0.
constexpr int kPictureSize = 100;

// Reads one name per line and drops empty lines. A file that cannot be opened gives an empty list
// and no error, so the pictures or frames it names would simply not be made.
std::vector<std::string> readNames(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/names/" + file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

Image square() {
    Image image;
    image.width = kPictureSize;
    image.height = kPictureSize;
    // Four bytes a pixel, 100 x 100 x 4 = 40000 in all, each 255: an opaque white square.
    image.rgba.assign(static_cast<std::size_t>(kPictureSize * kPictureSize * 4), 255);
    return image;
}

// One page with every frame name on the same square.
void writeAtlas(const fs::path& dir, const std::string& plist, const std::vector<std::string>& frames) {
    // The page takes the plist's name and lies beside it: Graphics.plist goes with Graphics.png.
    const std::string page = fs::path(plist).stem().string() + ".png";
    savePng((dir / page).string(), square());
    std::ofstream out(dir / plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>texture</key><string>" << page << "</string><key>frames</key><dict>";
    for (const std::string& name : frames) {
        out << "<key>" << name << "</key><dict>"
            << "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
            << "<key>w</key><integer>" << kPictureSize << "</integer><key>h</key><integer>" << kPictureSize
            << "</integer><key>ow</key><integer>" << kPictureSize << "</integer><key>oh</key><integer>"
            << kPictureSize
            << "</integer><key>ox</key><integer>0</integer><key>oy</key><integer>0</integer></dict>";
    }
    out << "</dict></dict></plist>\n";
}

// A short burst, so effects that remove themselves when done stay on stage for a moment.
void writeParticles(const fs::path& dir, const std::string& plist) {
    // Both effects share this picture; the second call writes the same bytes over it.
    savePng((dir / "dot.png").string(), square());
    std::ofstream out(dir / plist);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        << "<key>texture</key><string>dot.png</string><key>maxParticles</key><integer>10</integer>";
    // In numbers: 0.3 s at 30 particles a second makes about 9, under the limit of 10, and as each
    // lives 0.5 s the last is gone about 0.8 s after the start. The variances are 0 except the
    // angle's, so sizes and lives do not differ from run to run.
    const std::pair<const char*, double> reals[] = {
        {"duration", 0.3}, {"emissionRate", 30}, {"life", 0.5},     {"lifeVar", 0},
        {"angle", 90},     {"angleVar", 30},     {"speed", 50},     {"speedVar", 0},
        {"gravityX", 0},   {"gravityY", 0},      {"startSize", 10}, {"startSizeVar", 0},
        {"endSize", 0},    {"endSizeVar", 0},    {"posVarX", 0},    {"posVarY", 0}};
    for (const auto& [key, value] : reals) out << "<key>" << key << "</key><real>" << value << "</real>";
    for (const char* key : {"startColor", "startColorVar", "endColor", "endColorVar"}) {
        out << "<key>" << key
            << "</key><array><real>1</real><real>1</real><real>1</real><real>1</real></array>";
    }
    out << "<key>additive</key><false/></dict></plist>\n";
}

// The system's DejaVu face (Debian package fonts-dejavu-core) stands in for both game fonts in
// every language, so labels have real widths; without it labels stay empty.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Without the system face nothing is written, not even the plist, so no entry names a file that is
// not there. The copy reports through an error code that is dropped, so a failed copy does not
// throw.
void writeFonts(const fs::path& dir) {
    std::error_code ignored;
    if (!fs::exists(kSystemFont)) return;
    fs::copy_file(kSystemFont, dir / "face.ttf", fs::copy_options::overwrite_existing, ignored);
    std::ofstream out(dir / "fonts.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    // Both font names in all twelve languages lead to the same file, so a change of language
    // alters the text and not the face.
    for (const char* font : {"RussoOne-Regular.ttf", "GROBOLDpro.ttf"}) {
        out << "<key>" << font << "</key><dict>";
        for (const char* code : {"en", "jp", "fr", "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar"}) {
            out << "<key>" << code << "</key><array><dict><key>file</key><string>face.ttf</string>"
                << "<key>index</key><integer>0</integer></dict></array>";
        }
        out << "</dict>";
    }
    out << "</dict></plist>\n";
}

// A few texts: French short, Russian far too long for the banner, the board's title and a caption.
void writeTextTable(const fs::path& dir) {
    // One word six times over, written as escapes so that the source stays plain ASCII.
    const std::string longText =
        "\u041f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430 "
        "\u043f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430 "
        "\u043f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430 "
        "\u043f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430 "
        "\u043f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430 "
        "\u043f\u043e\u0436\u0430\u043b\u0443\u0439\u0441\u0442\u0430";
    std::ofstream out(dir / "kolirama.j");
    // XXXX marks the place of the letter. The first entry alone has a French text; the other two
    // have English and Russian.
    out << "{\"paint_letter_x\": {\"en\": \"Paint the letter XXXX.\", \"fr\": \"Colorie la lettre XXXX.\", "
        << "\"ru\": \"" << longText << " XXXX\"},"
        << "\"give_yourself\": {\"en\": \"Give yourself a magic stamp!\", \"ru\": \"" << longText << "\"},"
        << "\"please_rate_us\": {\"en\": \"Please rate us\", \"ru\": \"" << longText << "\"}}\n";
}

// The recorder's line tables: a question followed by its letter, three letters, a counted number;
// in Japanese a number said first in its question, by the question's own copy of it.
void writeLineTables(const fs::path& dir) {
    fs::create_directories(dir);
    for (const std::string code : {"en", "fr"}) {
        // English files carry no prefix and French ones do: qgame1.mp3 and fr_qgame1.mp3. The
        // times are the same in both tables, so a scenario can expect the same timing in either
        // language.
        const std::string p = code == "en" ? "" : code + "_";
        std::ofstream out(dir / (code + ".tsv"));
        out << "# file\twords\tnext sound at\tpause before the voice\n"
            << p << "qgame1.mp3\tPaint the letter\t1.780\t0.000\n"
            << p << "l1.mp3\tA\t0.000\t0.000\n"
            << p << "l2.mp3\tB\t0.000\t0.000\n"
            << p << "l3.mp3\tC\t0.000\t0.000\n"
            << p << "1.mp3\tone\t0.700\t0.000\n";
    }
    // The two 0.680 belong together: the number's next sound is due 0.680 s after it, and the
    // question's own file pauses 0.680 s before its voice. The fifth column, which the other
    // tables do not have, names the copy of the number made for the question.
    std::ofstream(dir / "jp.tsv")
        << "# file\twords\tnext sound at\tpause before the voice\tthe question's copies\n"
        << "jp_qgame2.mp3\tno suuji o nutte ne\t0.000\t0.680\n"
        << "jp_3.mp3\tsan\t0.680\t0.000\tjp_q3.mp3\n";
}

const std::string& fakeAssets() {
    // Built on the first call and shared by the tests that follow in this process, so no test may
    // change what is in it. The process id in the name keeps test programs running side by side
    // out of each other's folders.
    static const std::string root = [] {
        const fs::path dir =
            fs::path(::testing::TempDir()) / ("kolirama-scenario-assets-" + std::to_string(getpid()));
        fs::create_directories(dir / "images");
        fs::create_directories(dir / "atlases");
        fs::create_directories(dir / "particles");
        fs::create_directories(dir / "fonts");
        writeFonts(dir / "fonts");
        writeTextTable(dir);
        writeLineTables(dir / "voices");
        writeParticles(dir / "particles", "star.plist");
        writeParticles(dir / "particles", "stamp.plist");
        for (const std::string& name : readNames("image-files.txt"))
            savePng((dir / "images" / name).string(), square());
        std::vector<std::string> stamps = readNames("atlas-frames-stamps.plist.txt");
        std::vector<std::string> graphics;
        // Names listed for the stamps are left out here, so no frame name stands in both atlases
        // and it does not matter which is searched first.
        for (const std::string& name : readNames("atlas-frames.txt")) {
            if (std::find(stamps.begin(), stamps.end(), name) == stamps.end()) graphics.push_back(name);
        }
        writeAtlas(dir / "atlases", "Graphics.plist", graphics);
        writeAtlas(dir / "atlases", "stamps.plist", stamps);
        // Removed when the process ends and not in TearDown, because later tests still load from
        // it.
        headlesstest::removeAtExit(dir.string());
        return dir.string();
    }();
    return root;
}

// A host that answers from the fixture's own members, held by reference: a test that changes the
// day or the state of the files after SetUp is heard at the next question, and what the game asks
// or opens can be read straight from the fixture. Those members must outlive the host.
class RecordingHost : public Host {
  public:
    RecordingHost(std::vector<std::string>& opened, int& warnings, int& day,
                  std::map<std::string, Files>& files, std::vector<std::string>& asked)
        : opened_(opened), warnings_(warnings), day_(day), files_(files), asked_(asked) {}
    std::optional<std::string> language() override { return "en"; }
    void openURL(const std::string& link) override { opened_.push_back(link); }
    void warnSettings() override { ++warnings_; }
    int today() override { return day_; }
    Files gameFiles() override { return files("game"); }
    Files languageFiles(const std::string& code) override { return files(code); }

  private:
    // Notes the question before answering it, so the list keeps the order and the repeats. A name
    // the test did not set counts as here, which lets ordinary scenarios run without waiting for
    // files.
    Files files(const std::string& which) {
        asked_.push_back(which);
        const auto it = files_.find(which);
        return it == files_.end() ? Files::here : it->second;
    }

    std::vector<std::string>& opened_;
    int& warnings_;
    int& day_;
    std::map<std::string, Files>& files_;
    std::vector<std::string>& asked_;
};

}  // namespace

// Cuts the value out of the event's JSON text: from "name":"qmtag.mp3" it takes what lies between
// the last two quotes, qmtag.mp3. An event without a name gives an empty string. Escapes are not
// undone, so a name holding a quote would end early.
std::string Heard::name() const {
    const std::string key = "\"name\":\"";
    const auto at = fields.find(key);
    if (at == std::string::npos) return "";
    const auto start = at + key.size();
    return fields.substr(start, fields.find('"', start) - start);
}

// The order matters. The director comes first, since the rest is set on it; renderer and asset
// root come before the atlases are loaded; the store comes before the defaults written to it; and
// the host and asset root come before initUtilities, which needs the language and the text table.
void GameTest::SetUp() {
    // A started director is a clean game: no textures, placed stamps or progress record yet.
    Director::start();
    Textures::get().setRenderer(&renderer_);
    setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    setAssetRoot(fakeAssets());
    Director& d = director();
    d.setWindowSize({1024, 640});
    useMicrophone(std::nullopt);
    // Settings live in memory, so no test reads what another saved.
    d.setStore(std::make_unique<Store>(Store::inMemory()));
    auto random = std::make_unique<ScriptedRandom>(7);
    // The director owns the generator; this plain pointer is kept so that draws() can still queue
    // numbers in it.
    random_ = random.get();
    d.setRandom(std::move(random));
    d.setHost(std::make_unique<RecordingHost>(opened_, warnings_, today_, files_, asked_));
    Utilities::initUtilities();  // the host says "en"; loads the little text table
    // What the application start writes before the first scene.
    app::writeFirstStartDefaults(store());
    // These come after the defaults so that they have the last word over them.
    store().setInt(keys::nbRightQuestionsInRow, 0);
    store().setBool(keys::didPlaySecondSong, false);
    // Scenarios time long waits in a question; the nudge's own scenarios switch it on.
    store().setBool(keys::nudge, false);
    Textures::get().addAtlas("Graphics.plist");
    Textures::get().addAtlas("stamps.plist");
}

void GameTest::TearDown() {
    // The director goes while the fixture's members still exist, since its host and audio refer to
    // them, and while the log is still silenced.
    Director::reset();
    setLogSinks({});
}

void GameTest::setLanguage(const std::string& code) { Utilities::setLanguage(code); }

// Replaces the whole audio, so a test may call it again to give the microphone samples; SetUp
// calls it with none. Events from old and new audio go into the same log.
void GameTest::useMicrophone(std::optional<std::vector<float>> samples) {
    director().setAudio(makeRecordingAudio(
        [this](const std::string& event, const Fields& fields) {
            // Stamped with the director's time, so sounds can be compared with now(). The event is
            // in the log before the test's own listener is called, which can therefore find it
            // there.
            log_.push_back({now(), event, fields.object()});
            if (onHeard_) onHeard_(log_.back());
        },
        std::move(samples)));
    // As the application start has it: a parent's recordings are a step of the sound lookup.
    Recordings::useInSoundLookup();
}

// The step puts the scene on stage and runs its first frame, so a test can look for its layer at
// once.
void GameTest::run(std::unique_ptr<Scene> scene) {
    director().runWithScene(std::move(scene));
    step();
}

// Game time, which moves on with the steps and not with the wall clock: a long wait costs a test
// little real time.
double GameTest::now() const { return toSeconds(director().time()); }

// Each frame has the same fixed length, which makes the timing of a scenario repeatable.
void GameTest::step(int frames) {
    for (int i = 0; i < frames; ++i) director().step(kFrame);
}

// Runs whole frames until the time is reached or passed, so it can end a little late, by less than
// one frame. A wait of 0 does not step at all.
void GameTest::wait(double s) {
    const Micros end = director().time() + seconds(s);
    while (director().time() < end) step();
}

// Like move, release and cancel, this runs one frame after the touch, so the game has dealt with
// it before the next one comes. The id tells fingers apart and must stay the same from press to
// release.
void GameTest::press(Vec2 p, int id) {
    director().touchBegan(id, p);
    step();
}

void GameTest::move(Vec2 p, int id) {
    director().touchMoved(id, p);
    step();
}

void GameTest::release(Vec2 p, int id) {
    director().touchEnded(id, p);
    step();
}

void GameTest::cancel(int id) {
    director().touchCancelled(id);
    step();
}

// Down and up arrive within the same frame, unlike press followed by release, which has a frame
// between them.
void GameTest::tap(Vec2 p) {
    director().touchBegan(1, p);
    director().touchEnded(1, p);
    step();
}

// The middle of the node's content box, taken in its own units and then converted, so the scale
// and position of the layers above it are counted in.
Vec2 GameTest::windowPoint(const Node& node) const {
    const Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

void GameTest::tap(const Node& node) { tap(windowPoint(node)); }

// Leaves activity n as the only one switched on, then opens the question screen. The time returned
// is taken before the screen is made, so effects(at) and whenHeard(name, at) also find the sounds
// of its first frame.
double GameTest::playOnly(int n, std::initializer_list<std::uint32_t> content) {
    for (int i = 1; i <= kActivities; ++i) store().setBool(keys::options(i), i == n);
    // Queued ahead of the content: the first number drawn is 0, and the caller's values serve the
    // draws after it.
    draws({0});
    draws(content);
    const double at = now();
    // With a scene already running the new one replaces it, so a test can ask for one question
    // after another.
    if (director().runningScene()) {
        director().replaceScene(screens::questionScreen());
        step();
    } else {
        run(screens::questionScreen());
    }
    return at;
}

void GameTest::draws(std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t v : values) random_->push(v);
}

void GameTest::seed(std::uint64_t s) {
    auto random = std::make_unique<ScriptedRandom>(s);
    // The pointer must move to the new generator, or draws() would go on feeding the one it
    // replaces. Numbers queued earlier are not carried over.
    random_ = random.get();
    director().setRandom(std::move(random));
}

// Points the asset root at a folder holding just this table while the texts are read, then puts it
// back, so pictures and fonts still come from the usual folder.
void GameTest::useTexts(const std::string& json) {
    const std::string root = assetRoot();
    const fs::path dir = fs::path(::testing::TempDir()) / ("kolirama-texts-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(dir / "kolirama.j") << json;
    setAssetRoot(dir.string());
    Utilities::initUtilities();
    setAssetRoot(root);
    std::error_code ec;
    fs::remove_all(dir, ec);  // the table is read
}

// Without scripted draws the question's content comes from the seeded generator. Gives the
// activity's node, found by its type name such as Game3, or null when the screen holds none.
Node* GameTest::playOnly(int n) {
    for (int i = 1; i <= kActivities; ++i) store().setBool(keys::options(i), i == n);
    run(screens::questionScreen());
    return find(mainLayer(), "Game" + std::to_string(n));
}

Node* GameTest::mainLayer() const {
    Scene* scene = director().runningScene();
    if (!scene) return nullptr;
    // During a slide the transition runs; its incoming scene holds the main layer.
    Node* found = nullptr;
    // Takes the first direct child whose type is neither Node nor Scene, as those merely hold
    // others. With none the result is null, which find and findAll accept as a root.
    for (Node* child : scene->children()) {
        if (child->typeName() != "Node" && child->typeName() != "Scene") found = child;
        if (found) break;
    }
    return found;
}

// Searches depth first, the root itself before its children, and stops at the first match. The
// type name must be equal, so a node of a derived type with its own name is not found under its
// base's name.
Node* GameTest::find(Node* root, const std::string& type) {
    if (!root) return nullptr;
    if (root->typeName() == type) return root;
    for (Node* child : root->children()) {
        if (Node* hit = find(child, type)) return hit;
    }
    return nullptr;
}

// Same order as find: a node comes before those below it, and the search goes on beneath a match.
std::vector<Node*> GameTest::findAll(Node* root, const std::string& type) {
    std::vector<Node*> out;
    if (!root) return out;
    if (root->typeName() == type) out.push_back(root);
    for (Node* child : root->children()) {
        auto more = findAll(child, type);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

std::vector<std::string> GameTest::effects(double from) const {
    std::vector<std::string> names;
    for (const Heard& h : log_) {
        // The small allowance keeps a sound made exactly at the given time from being lost to
        // rounding.
        if (h.event == "effect" && h.at >= from - 1e-9) names.push_back(h.name());
    }
    return names;
}

std::vector<Heard> GameTest::musicPlayed() const {
    std::vector<Heard> out;
    for (const Heard& h : log_) {
        // Other operations are logged under the same event, so only those whose fields say play
        // are taken.
        if (h.event == "music" && h.fields.find("\"op\":\"play\"") != std::string::npos) out.push_back(h);
    }
    return out;
}

std::vector<Heard> GameTest::heard(const std::string& event) const {
    std::vector<Heard> out;
    for (const Heard& h : log_) {
        if (h.event == event) out.push_back(h);
    }
    return out;
}

// Gives the time of the first match, or -1, which is earlier than any time in the game, when there
// is none. Preloads are a different event, so a sound that was merely preloaded does not count as
// heard.
double GameTest::whenHeard(const std::string& name, double from) const {
    for (const Heard& h : log_) {
        if (h.event == "effect" && h.name() == name && h.at >= from - 1e-9) return h.at;
    }
    return -1;
}

// Counts over the whole test, from SetUp on, and not from a given time as effects() can.
std::size_t GameTest::count(const std::string& effectName) const {
    std::size_t n = 0;
    for (const Heard& h : log_) n += (h.event == "effect" && h.name() == effectName) ? 1 : 0;
    return n;
}
