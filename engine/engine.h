#pragma once
// The engine layer: our own small platform that the game is written against.
// It stands in for a 3D game engine and UI toolkit: game objects with
// components, transforms, scenes, a frame loop with routines, time, the
// key-value store, files, the clock and the log; the renderer, input, audio,
// physics and tweens build on it. Read this first.
//
// One thread drives everything: the frame loop, App::RunFrame. Each frame runs
// these phases, in this order:
//   1. Input        platform events, pointer dispatch (hooks)
//   2. Update       Start for components not started yet, then every Update
//   3. Routines     routines waiting for a frame, seconds or a condition
//   4. Tweens       (hook)
//   5. Physics      fixed steps (hook)
//   6. LateUpdate
//   7. EndOfFrame   routines waiting for the end of the frame
//   8. Destruction  a scene switch asked for during the frame, then the flush
//                   of everything Destroy marked
//   9. Commit       the key-value store writes its dirty keys in one transaction
//  10. Render       (hook)
// Later layers join a phase with App::AddPhaseHook(phase, fn), which returns
// a Subscription; nobody edits the loop.
//
// Life-cycle rules of objects and components (game_object.h has the detail):
// - Awake once, when the component first sees its object active; OnEnable /
//   OnDisable on each change of active-and-enabled. Activation runs parent
//   first (components in order, then children in order).
// - Start once, before the component's first Update; anything added or
//   enabled during a pass joins from the next pass.
// - Destroy only marks; at the end of the frame the object is deactivated,
//   OnDestroy runs children first, and it is freed. Handle<T> reads as gone
//   from then on; callbacks that can outlive an object hold a Handle.
// - Scene switches destroy the active scene's roots; DontDestroyOnLoad roots
//   survive. Routines die with their owner (destroyed or deactivated).
// - Misuse that would corrupt the tree throws UsageError naming the fix;
//   harmless misuse is logged and ignored.
//
// Time comes from Engine::GetClock(): tests install a ManualClock and step
// frames; nothing sleeps.
//
// Where things live:
// - engine/<name>.h: the public headers, every one included below. Nothing in
//   them names a backend's type; the maths is glm and JSON is nlohmann's.
// - engine/backends/: the only files that include SDL, SDL_mixer, OpenGL
//   (epoxy), FreeType, SQLite, libcurl or OpenSSL. Some implement a public
//   header above (kv_store.h over SQLite, http.h over libcurl, crypto.h over
//   OpenSSL, font.h over FreeType, device_info.h over SDL and GL); the others
//   are the backends the executable, the benchmarks and the tests choose
//   between at start-up, so they are not included here:
//     sdl_platform.h   the desktop driver: window or offscreen, events, pacing
//     gl_context.h     the SDL window with its GL context
//     gl_renderer.h    the OpenGL 3.3 core / ES 3.0 renderer
//     null_renderer.h  the renderer of headless runs
//     null_audio.h     the audio back-end that plays nothing
//     sdl_input.h      SDL events to Input and Screen
//   The backend libraries are linked PRIVATE to the engine, so no layer above
//   it can include their headers.
// - engine/internal/: headers private to the engine's own files (the routine
//   list, the tween runner, the physics helpers over Box2D, the glyph atlas)
//   and the seams the engine's tests use to reach a backend.
// The 2D physics is the engine's own, built on Box2D inside physics_*.cpp;
// Box2D's headers stay in those files and engine/internal/.
//
// The log: Engine::Log (log.h) is the engine's own writer and the one sink
// every line ends in (stderr, then the registered LogSinks). The layers above
// write through the framework's LogUtils, which writes here; they never call
// Engine::Log themselves.

// Core: objects, loop, time, storage, files, log.
#include "engine/app.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/json_parse.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/subscription.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/usage_error.h"
// The device and the host.
#include "engine/device_info.h"
#include "engine/screen.h"
#include "engine/vibration.h"
// Motion and sound.
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/tween.h"
#include "engine/tween_ease.h"
#include "engine/tweens.h"
#include "engine/ui_tween_targets.h"
// 2D physics.
#include "engine/physics_body_2d.h"
#include "engine/physics_collider_2d.h"
#include "engine/physics_joint_2d.h"
#include "engine/physics_world_2d.h"
// UI canvas and input.
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/input_field.h"
#include "engine/layout_group.h"
#include "engine/pointer_events.h"
#include "engine/scroll_rect.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "engine/unmask.h"
// Drawing: cameras, meshes, materials, text, pictures, the render system.
#include "engine/bitmap.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/render_camera.h"
#include "engine/render_system.h"
#include "engine/render_types.h"
#include "engine/renderer.h"
#include "engine/text_layout.h"
#include "engine/texture.h"
// Content and network.
#include "engine/asset_bundle_file.h"
#include "engine/crypto.h"
#include "engine/http.h"
#include "engine/prefab.h"
