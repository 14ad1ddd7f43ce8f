// tileloop in the browser: the stores' folder is loaded from IndexedDB, then the desktop's frame loop runs one
// frame per animation frame of the page (emscripten_set_main_loop); nothing in a frame sleeps, and an idle
// page stops the loop (platform/sdl/SdlPlatform.web.cpp). The page (src/app/web/page.js) starts this only in
// the tab that holds the game's lock, and calls tileloop_hand_over when another tab takes the game over and
// tileloop_back for the browser's back gesture.
#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/BrowserSetup.h"
#include "app/CommandLine.h"
#include "app/AppRunner.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/sdl/SdlApp.h"

extern "C" void tileloop_wake();  // platform/sdl/SdlPlatform.web.cpp

namespace App {
namespace {

// Mounted on IDBFS; platform/storage/FolderSync.web.cpp copies it to IndexedDB after every store write.
constexpr char kDataFolder[] = "/data";
// The preloaded package (tools/web/Web.cmake packs assets/ there).
constexpr char kAssetsFolder[] = "/assets";

EM_JS(void, LoadStoresFromIndexedDb, (const char* folder), {
    const path = UTF8ToString(folder);
    Module.tileloopStoresLoaded = false;
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(
        true, function(error) {
            if (error) console.error("Stores could not be read from IndexedDB: " + error);
            // What IndexedDB holds as this tab read it: its saves write only the files that differ from it
            // (platform/storage/FolderSync.web.cpp).
            const mount = FS.lookupPath(path).node.mount;
            IDBFS.getLocalSet(mount, function(error, local) {
                Module.tileloopStoresMount = mount;
                Module.tileloopStoresKnown = error ? {} : local.entries;
                Module.tileloopStoresLoaded = true;
            });
        });
});
EM_JS(int, StoresLoaded, (), { return Module.tileloopStoresLoaded ? 1 : 0; });
// Another tab took the game over while this one was loading (page.js): it must not start.
EM_JS(int, HandedOver, (), { return Module.tileloopHandedOver ? 1 : 0; });
EM_JS(char*, PageOrigin, (), { return stringToNewUTF8(location.origin); });
EM_JS(char*, BrowserLanguage, (), { return stringToNewUTF8(navigator.language || ""); });
// The page's own timing of each frame (bench/web reads it): milliseconds of the last frames run.
EM_JS(void, NoteFrameTime, (double ms), {
    const times = Module.tileloopFrameTimes || (Module.tileloopFrameTimes = []);
    times.push(ms);
    if (times.length > 2000) times.splice(0, times.length - 2000);
});
EM_JS(void, NoteEnded, (int code), {
    if (Module.onTileloopEnded) Module.onTileloopEnded(code);
});
EM_JS(void, NoteNoWebGl, (), {
    if (Module.onTileloopNoWebGl) Module.onTileloopNoWebGl();
});
EM_JS(void, NoteFirstFrame, (), {
    if (Module.onTileloopFirstFrame) Module.onTileloopFirstFrame();
});

// While the game takes typed text (a name on the pause popup), a real text input of the page has the focus, so
// a phone shows its keyboard: its edits reach the game as text, Backspace ("\b") and Enter ("\n"); its keys do
// not reach SDL's window listeners, so nothing is typed twice. Escape still goes to the game.
EM_JS(void, ShowTextInput, (int shown), {
    let field = document.getElementById("typing");
    if (!field) {
        field = document.createElement("input");
        field.id = "typing";
        field.type = "text";
        field.maxLength = 24;
        field.autocomplete = "off";
        field.setAttribute("aria-label", "Name");
        field.style.cssText = "position:fixed;left:10%;width:80%;top:8%;font:20px sans-serif;padding:8px;" +
                              "z-index:2;display:none";
        Module.tileloopTyped = "";
        field.addEventListener("beforeinput", function(e) {
            if (e.inputType === "deleteContentBackward") Module.tileloopTyped += "\b";
            else if (e.data && e.inputType.startsWith("insert")) Module.tileloopTyped += e.data;
        });
        for (const type of ["keydown", "keypress", "keyup"])
            field.addEventListener(type, function(e) {
                if (e.key === "Escape") return;
                e.stopPropagation();
                if (type === "keydown" && e.key === "Enter") Module.tileloopTyped += "\n";
            });
        document.body.appendChild(field);
    }
    field.value = "";
    field.style.display = shown ? "block" : "none";
    if (shown) field.focus();
    else if (document.activeElement === field) Module.canvas.focus();
});
EM_JS(char*, TakeTypedText, (), {
    const text = Module.tileloopTyped || "";
    Module.tileloopTyped = "";
    return stringToNewUTF8(text);
});

std::string TakeText(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

struct WebGame {
    std::unique_ptr<Engine::Sdl::SdlApp> sdl;
    std::unique_ptr<AppRunner> runner;
    bool over = false;
    bool typing = false;  // the page's text input is shown
    bool firstFrameNoted = false;
};

WebGame& Game() {
    static WebGame game;
    return game;
}

void End(int code) {
    WebGame& game = Game();
    game.over = true;
    tileloop_wake();  // a stopped loop is started first, so no wake-up is left to restart it
    emscripten_cancel_main_loop();
    NoteEnded(code);
}

bool StartGame() {
    WebGame& game = Game();
    FitPackageToBrowser({TakeText(PageOrigin()), TakeText(BrowserLanguage())}, kAssetsFolder, kDataFolder);
    Engine::Sdl::SdlOptions sdl;
    sdl.renderer = Engine::Sdl::RendererRequest::Accelerated;  // WebGL
    game.sdl = Engine::Sdl::SdlApp::Create(sdl);
    // Without WebGL SDL would fall back to its software renderer, far too slow at the pixel ratio of a
    // phone: the page says what is missing instead.
    if (!game.sdl || game.sdl->rendererKind() != Engine::Sdl::RendererKind::Accelerated) {
        NoteNoWebGl();
        return false;
    }
    Options options;
    options.assets = kAssetsFolder;
    options.dataDir = kDataFolder;
    game.runner = std::make_unique<AppRunner>(options, *game.sdl);
    return game.runner->Start();
}

void PassTypedText(WebGame& game) {
    Engine::Input& input = game.runner->world().input();
    if (input.typing() != game.typing) ShowTextInput(game.typing = input.typing());
    if (!game.typing) return;
    std::string text;
    for (const char c : TakeText(TakeTypedText())) {
        if (c != '\b' && c != '\n') {
            text += c;
            continue;
        }
        input.TextTyped(text);
        text.clear();
        input.KeyDown(c == '\b' ? Engine::Key::Backspace : Engine::Key::Enter);
    }
    input.TextTyped(text);
}

void Tick() {
    WebGame& game = Game();
    if (game.over) return;
    if (!game.runner) {
        if (!StoresLoaded()) return;  // IndexedDB answers within a few frames
        if (HandedOver()) return End(0);
        if (!StartGame()) End(game.runner ? game.runner->Finish() : 1);
        return;
    }
    PassTypedText(game);
    const double start = emscripten_get_now();
    const bool goOn = game.runner->Frame();
    NoteFrameTime(emscripten_get_now() - start);
    if (game.runner->framesRun() > 0 && !std::exchange(game.firstFrameNoted, true)) NoteFirstFrame();
    if (!goOn) End(game.runner->Finish());
}

}  // namespace
}  // namespace App

// Another tab takes the game over: this one saves everything (its stores' files go to IndexedDB) and stops.
extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_hand_over() {
    App::WebGame& game = App::Game();
    if (game.over) return;
    App::End(game.runner ? game.runner->Finish() : 0);
}

// The browser's back gesture or button: the phone's back key, read at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
    tileloop_wake();
}

int main() {
    App::LoadStoresFromIndexedDb(App::kDataFolder);
    // 0: the browser's animation frames; main returns and the page keeps running the loop.
    emscripten_set_main_loop(&App::Tick, 0, false);
    return 0;
}
