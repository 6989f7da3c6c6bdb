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
// - engine/<group>/<name>.h: the public headers, every one included below,
//   in six groups: scene/ (objects, components, transforms, scenes,
//   templates, App and the frame loop), render/ (drawing), ui/ (the canvas,
//   its widgets and events), physics/ (2D physics), anim/ (tweens, clips,
//   animator, particles, routines) and platform/ (files, store, HTTP, crypto,
//   input, audio, time, log, the screen and the device). Nothing in them
//   names a backend's type; the maths is glm and JSON is nlohmann's.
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
#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/platform/json_parse.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/subscription.h"
#include "engine/platform/time.h"
#include "engine/platform/frame_pacer.h"
#include "engine/scene/transform.h"
#include "engine/scene/usage_error.h"
// The device and the host.
#include "engine/platform/device_info.h"
#include "engine/platform/screen.h"
#include "engine/platform/vibration.h"
// Motion and sound.
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/platform/audio.h"
#include "engine/platform/audio_source.h"
#include "engine/anim/tween.h"
#include "engine/anim/tween_ease.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
// 2D physics.
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
// UI canvas and input.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/unmask.h"
// Drawing: cameras, meshes, materials, text, pictures, the render system.
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
// Content and network.
#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/crypto.h"
#include "engine/platform/http.h"
#include "engine/scene/prefab.h"
