/* The SDL yardstick the performance goals are ratios against: the "limit" for a 60 fps menu.
 * Opens a 1280x720 window (env BASELINE_SIZE=WxH for another), every frame clears to a
 * background texture of the window's size and
 * draws N (default 60, env BASELINE_RECTS) moving alpha-blended 96x96
 * rectangles (unscaled) from 4 textures,
 * presents, then SDL_Delay()s to the next 1/60 s boundary (no vsync).
 * Runs until SDL_QUIT (SIGTERM/SIGINT) or for argv[1] seconds if given.
 * On exit prints to stderr: renderer, frames, achieved fps, worst frame gap.
 * Build: cc -O2 baseline.c -o baseline $(sdl2-config --cflags --libs) -lm
 * In a browser (the web build's bench/web/) the browser calls one frame per animation frame, as
 * it calls the game's.
 */
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static SDL_Texture* make_tex(SDL_Renderer* r, int w, int h, int kind) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    Uint32* px = (Uint32*)s->pixels;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float dx = x - w / 2.0f, dy = y - h / 2.0f, d = sqrtf(dx * dx + dy * dy);
            Uint8 a = 255, R, G, B;
            switch (kind) {
                case 0:
                    R = 255;
                    G = (Uint8)(x * 255 / w);
                    B = 40;
                    a = d < w / 2.0f ? 255 : 0;
                    break;
                case 1:
                    R = 40;
                    G = 200;
                    B = (Uint8)(y * 255 / h);
                    break;
                case 2:
                    R = (Uint8)((x ^ y) & 0xff);
                    G = 80;
                    B = 220;
                    a = (x / 12 + y / 12) % 2 ? 255 : 128;
                    break;
                default:
                    R = 250;
                    G = 250;
                    B = 60;
                    a = d < w / 2.0f - 4 ? 220 : 0;
                    break;
            }
            px[y * (s->pitch / 4) + x] = ((Uint32)a << 24) | (R << 16) | (G << 8) | B;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return t;
}

static SDL_Renderer* ren;
static SDL_Texture *bg, *tex[4];
static int nrect = 60;
static int W = 1280, H = 720;

/* One frame at t seconds: the background, then the moving sprites. */
static void draw(double t) {
    SDL_RenderCopy(ren, bg, NULL, NULL);
    for (int k = 0; k < nrect; k++) {
        double ph = k * 0.37;
        SDL_Rect dst = {(int)((W - 96) / 2 + (W - 160) / 2 * sin(t * 0.7 + ph)),
                        (int)((H - 96) / 2 + (H - 160) / 2 * cos(t * 1.1 + ph * 1.3)), 96, 96};
        SDL_RenderCopy(ren, tex[k % 4], NULL, &dst);
    }
    SDL_RenderPresent(ren);
}

#ifdef __EMSCRIPTEN__
static void web_frame(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    draw(SDL_GetTicks() / 1000.0);
}
#endif

int main(int argc, char** argv) {
    double run_for = argc > 1 ? atof(argv[1]) : 0;
    if (getenv("BASELINE_RECTS")) nrect = atoi(getenv("BASELINE_RECTS"));
    if (getenv("BASELINE_SIZE") && sscanf(getenv("BASELINE_SIZE"), "%dx%d", &W, &H) != 2) W = 1280, H = 720;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, W, H,
                                       SDL_WINDOW_SHOWN);
    ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!ren) ren = SDL_CreateRenderer(win, -1, 0);
    if (!win || !ren) {
        fprintf(stderr, "create: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(ren, &info);

    bg = make_tex(ren, W, H, 1);
    SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_NONE);
    for (int k = 0; k < 4; k++) tex[k] = make_tex(ren, 96, 96, k); /* drawn unscaled */
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop(web_frame, 0, 0);
    return 0;
#endif

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / 60;
    Uint64 start = SDL_GetPerformanceCounter(), last = start, worst = 0;
    Uint64 frames = 0, late = 0;
    int running = 1;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = 0;
        double t = (double)(SDL_GetPerformanceCounter() - start) / freq;
        if (run_for > 0 && t >= run_for) running = 0;

        draw(t);
        frames++;

        /* frame limiter: sleep to the next 1/60 s boundary */
        Uint64 nowc = SDL_GetPerformanceCounter();
        Uint64 next = start + ((nowc - start) / period + 1) * period;
        Uint32 ms = (Uint32)(((next - nowc) * 1000 + freq - 1) / freq); /* round up: wake just after it */
        SDL_Delay(ms);
        Uint64 after = SDL_GetPerformanceCounter();
        if (frames > 10) { /* ignore the first frames (window map, GL init) */
            if (after - last > worst) worst = after - last;
            if (after - last > period + period / 2) late++;
        }
        last = after;
    }
    double el = (double)(SDL_GetPerformanceCounter() - start) / freq;
    fprintf(
        stderr,
        "baseline: renderer=%s rects=%d frames=%llu secs=%.2f fps=%.2f worst_gap_ms=%.1f late_frames=%llu\n",
        info.name, nrect, (unsigned long long)frames, el, frames / el, worst * 1000.0 / freq,
        (unsigned long long)late);
    SDL_Quit();
    return 0;
}
