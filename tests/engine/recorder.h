#pragma once
// A component that writes each life-cycle call it gets into a shared list as
// "<object>.<Hook>", and can run an action from any hook.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace Tavol::Testing {

using CallLog = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    explicit Recorder(CallLog& log) : mLog(log) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void()>& action) {
        mLog.push_back(GetGameObject().Name() + "." + hook);
        if (action) action();
    }
    CallLog& mLog;
};

}  // namespace Tavol::Testing
