// One rendered frame of a sandbox-like scene at 720x1280 offscreen: a lit
// cube behind a canvas of a few hundred shapes and screw heads, a nine-slice
// panel and two text blocks. Target: median under 8 ms on Mesa's software GL;
// game_thread_ms, draw_calls and triangles tell what it costs the game itself.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/frame_cost.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/files.h"

namespace {

using namespace Engine;


// Builds a synthetic frame by hand and times drawing it offscreen, with no app or scene objects
// involved. Each iteration refills the same RenderFrame with two cameras, one turning cube and a
// canvas, hands it to the renderer and waits for it to finish. The window, renderer, material,
// mesh and panel sprite are made once before the loop, so their creation is not timed.
void BuildFrame(RenderFrame& f, const std::shared_ptr<Material>& cubeMaterial, const std::shared_ptr<Mesh>& cube,
                const Sprite& panel, float angle) {
    // The frame is reused between iterations; without this the cube and the 300 shapes would pile
    // up on those of the previous one.
    f.Clear();
    RenderCamera game;
    game.id = 1;
    game.position = {0, 1, -6};
    game.rotation = glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0));
    game.background = Color::Rgba8(40, 44, 60);
    RenderCamera ui;
    ui.id = 2;
    ui.depth = 1;
    // Clearing the colour here would wipe out the cube that the first camera has drawn.
    ui.clearColor = false;
    ui.projection = CameraProjection::Orthographic;
    ui.cullingMask = 0;
    f.cameras = {game, ui};
    f.meshes.push_back({cube, cubeMaterial, glm::rotate(glm::mat4(1), angle, glm::vec3(0, 1, 0)), 0});

    DrawList2D& list = f.AddCanvas(2).list;
    for (int i = 0; i < 300; ++i) {
        DrawDesc d;
        // Scatters the shapes repeatably inside 720x1280: x stays below 660 and y below 1100, so a
        // 48-pixel shape still fits. For i = 13, 689 % 660 gives x = 29 and 1261 % 900 gives y =
        // 561.
        const float x = static_cast<float>((i * 53) % 660), y = static_cast<float>(200 + (i * 97) % 900);
        d.rect = {x, y, 48, 48};
        d.color = Color{0.2f + (i % 5) * 0.15f, 0.4f, 1.0f - (i % 7) * 0.1f, 1.0f};
        // Orders run from 100 to 127, below the panel at 2000 and the text at 2001. Each kind of
        // shape gets two of them: circles, at i % 10 of 1 or 6, use 103 and 118.
        d.order = 100 + 3 * (i % 10);
        switch (i % 5) {
            case 0: list.AddRoundedRect(d, 10, i % 2 ? 3.0f : 0.0f); break;
            case 1: list.AddCircle(d); break;
            case 2: list.AddRing(d, 6); break;
            // This case sees i = 3, 8, 13, 18, whose remainders by 4 are 3, 0, 1, 2, so all four
            // head values appear.
            case 3: list.AddScrewHead(d, static_cast<ScrewHeadShape>(i % 4)); break;
            default: d.rotation = static_cast<float>(i); list.AddRect(d); break;
        }
    }
    DrawDesc p;
    p.rect = {40, 40, 640, 360};
    p.order = 2000;
    list.AddNineSlice(p, panel, 4.0f);
    // The clip lies 20 units inside the panel on every side and covers both text blocks. It stays
    // in force until the matching PopClip.
    list.PushClip({60, 60, 600, 320});
    TextStyle body;
    static const std::filesystem::path fonts = Files::BuiltinPath() / "fonts";
    body.fontPath = (fonts / "DejaVuSans.ttf").string();
    body.boldFontPath = (fonts / "DejaVuSans-Bold.ttf").string();
    body.size = 28;
    body.color = kBlack;
    DrawDesc t;
    t.rect = {70, 200, 580, 170};
    t.order = 2001;
    list.AddText(t, "Restore the truck step by step: <b>parts</b>, <color=#C03020>paint</color>, decals and gloss. "
                    "Each level pays wrench tokens.", body);
    TextStyle title = body;
    title.size = 44;
    title.alignment = TextAnchor::MiddleCenter;
    title.bestFit = true;
    title.maxSize = 60;
    t.rect = {70, 80, 580, 100};
    list.AddText(t, "Level 128 \xE2\x80\x94 Victory!", title);
    list.PopClip();
}

void BM_RenderSandboxFrame(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment, so another video driver can be
    // chosen from outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = RenderWindow::Create("bench", 720, 1280, true, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto renderer = GlRenderer::Create(720, 1280, window->IsGles(), &error);
    if (!renderer) {
        state.SkipWithError(("no GL renderer: " + error).c_str());
        return;
    }
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", Color::Rgba8(230, 140, 60));
    auto cube = Mesh::Box(glm::vec3(1.5f));
    Bitmap panelPixels(12, 12, Color::Rgba8(250, 245, 235));
    // Darkens the outermost pixels on all four sides. Three bytes are written per pixel, leaving
    // the fourth as the fill colour set it.
    for (int i = 0; i < 12; ++i) {
        for (int k : {0, 11}) {
            std::fill_n(panelPixels.At(i, k), 3, 90);
            std::fill_n(panelPixels.At(k, i), 3, 90);
        }
    }
    Sprite panel{Texture::FromBitmap(panelPixels, "panel"), {}, {4, 4, 4, 4}};
    RenderFrame frame;
    float angle = 0;
    // The CPU clock starts at construction, so this stays right before the loop to keep setup out
    // of the per-frame figure.
    BenchSupport::FrameCost cost;
    for (auto _ : state) {
        BuildFrame(frame, material, cube, panel, angle);
        renderer->Render(frame);
        renderer->Finish();
        angle += 0.01f;
    }
    cost.Report(state, renderer->Stats());
    state.counters["items2D"] = renderer->Stats().items2D;
}
BENCHMARK(BM_RenderSandboxFrame)->Unit(benchmark::kMillisecond)->Repetitions(BenchSupport::Repetitions(5))->ReportAggregatesOnly(true);

}  // namespace
