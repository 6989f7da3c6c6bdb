#include "devtools/console/console_types.h"

#include <functional>
#include <mutex>
#include <string_view>

#include "devtools/console/console_all.h"
#include "devtools/console/console_mini.h"
#include "devtools/console/loop_list.h"
#include "devtools/console/runtime_console.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "resources/template_asset.h"

namespace VeyFramework::Console {
namespace {

using Engine::PropertyReader;

template <class T>
void Ref(PropertyReader& p, std::string_view key, T*& out) {
    p.ReadReference(key, std::function<void(T&)>([&out](T& target) { out = &target; }));
}

void Obj(PropertyReader& p, std::string_view key, Engine::GameObject*& out) {
    p.ReadReference(key, std::function<void(Engine::GameObject&)>([&out](Engine::GameObject& o) { out = &o; }));
}

template <class T>
T* FindBelow(Engine::GameObject& root) {
    return root.GetComponentInChildren<T>(/*includeInactive=*/true);
}

}  // namespace

void RegisterConsoleTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::RegisterComponentType<UILoopListMini::ScrollRectMini>(
            "ScrollRectMini", [](UILoopListMini::ScrollRectMini& c, PropertyReader& p) {
                p.Read("horizontal", c.horizontal);
                p.Read("vertical", c.vertical);
                p.Read("inertia", c.inertia);
                Engine::Handle<UILoopListMini::ScrollRectMini> self(&c);
                p.ReadReference<Engine::RectTransform>("content", [self](Engine::RectTransform& content) {
                    if (auto* scroll = self.Get()) scroll->SetContent(&content);
                });
            });
        Engine::RegisterComponentType<UILoopListMini::LoopListMini>(
            "LoopListMini", [](UILoopListMini::LoopListMini& c, PropertyReader& p) {
                Obj(p, "item", c.item);
                p.Read("offset", c.offset);
            });
        Engine::RegisterComponentType<LogView>("LogView", [](LogView& c, PropertyReader& p) {
            Ref(p, "btnContent", c.btnContent);
            Ref(p, "btnImage", c.btnImage);
            Ref(p, "txtContent", c.txtContent);
            Ref(p, "imgType", c.imgType);
            Obj(p, "imgFrame", c.imgFrame);
            Obj(p, "imgMono", c.imgMono);
            Ref(p, "txtFps", c.txtFps);
            Ref(p, "txtMono", c.txtMono);
        });
        Engine::RegisterComponentType<ConsoleAll>("ConsoleAll", [](ConsoleAll& c, PropertyReader& p) {
            Ref(p, "loopListMini", c.loopListMini);
            Ref(p, "btnDelete", c.btnDelete);
            Ref(p, "iptSearch", c.iptSearch);
            Ref(p, "btnInfo", c.btnInfo);
            Ref(p, "togLog", c.togLog);
            Ref(p, "togWarring", c.togWarring);
            Ref(p, "togError", c.togError);
            Ref(p, "togAndroid", c.togAndroid);
            Ref(p, "btnClose", c.btnClose);
            Ref(p, "scrollRect", c.scrollRect);
            Ref(p, "txtLogNum", c.txtLogNum);
            Ref(p, "txtWarringNum", c.txtWarringNum);
            Ref(p, "txtErrorNum", c.txtErrorNum);
            Ref(p, "txtAndroidNum", c.txtAndroidNum);
            Ref(p, "btnSelect", c.btnSelect);
            Ref(p, "consoleBottom", c.consoleBottom);
        });
        Engine::RegisterComponentType<ConsoleBottom>("ConsoleBottom", [](ConsoleBottom& c, PropertyReader& p) {
            Ref(p, "parentRect", c.parentRect);
            Ref(p, "rect", c.rect);
            Ref(p, "consoleAll", c.consoleAll);
            Ref(p, "togMono", c.togMono);
            Ref(p, "togFps", c.togFps);
            Obj(p, "goLogFull", c.goLogFull);
            Ref(p, "rectLogFull", c.rectLogFull);
            Ref(p, "imgLogType", c.imgLogType);
            Ref(p, "txtContent", c.txtContent);
            Ref(p, "txtTime", c.txtTime);
            Ref(p, "txtMono", c.txtMono);
            Ref(p, "txtFps", c.txtFps);
            Ref(p, "txtScene", c.txtScene);
            Ref(p, "btnCopy", c.btnCopy);
            Ref(p, "btnClose", c.btnClose);
        });
        Engine::RegisterComponentType<BottomExt>("BottomExt", [](BottomExt& c, PropertyReader& p) {
            Ref(p, "rect", c.rect);
            Ref(p, "extRect", c.extRect);
            Ref(p, "moveRect", c.moveRect);
            Ref(p, "consoleAll", c.consoleAll);
        });
        Engine::RegisterComponentType<BottomMove>("BottomMove", [](BottomMove& c, PropertyReader& p) {
            Ref(p, "rect", c.rect);
            Ref(p, "startRect", c.startRect);
            Ref(p, "moveRect", c.moveRect);
            Ref(p, "consoleAll", c.consoleAll);
        });
        Engine::RegisterComponentType<ConsoleMini>("ConsoleMini", [](ConsoleMini& c, PropertyReader& p) {
            Ref(p, "canvas", c.canvas);
            Ref(p, "txtFps", c.txtFps);
            Ref(p, "txtMono", c.txtMono);
            Ref(p, "txtTime", c.txtTime);
            Ref(p, "txtVersion", c.txtVersion);
            Ref(p, "imgLogBg", c.imgLogBg);
            Ref(p, "txtLog", c.txtLog);
            Ref(p, "txtWarring", c.txtWarring);
            Ref(p, "txtError", c.txtError);
            Ref(p, "txtAndroid", c.txtAndroid);
            Obj(p, "goAndroid", c.goAndroid);
            Ref(p, "layoutGroup", c.layoutGroup);
            p.Read("colNormal", c.colNormal);
            p.Read("colLog", c.colLog);
            p.Read("colWarring", c.colWarring);
            p.Read("colError", c.colError);
            p.Read("colAndroid", c.colAndroid);
        });
        Engine::RegisterComponentType<ConsoleInfo>("ConsoleInfo", [](ConsoleInfo& c, PropertyReader& p) {
            Ref(p, "btnClose", c.btnClose);
            Ref(p, "btnFresh", c.btnFresh);
            Ref(p, "txtAppDes", c.txtAppDes);
            Ref(p, "txtApp", c.txtApp);
            Ref(p, "txtSysDes", c.txtSysDes);
            Ref(p, "txtSys", c.txtSys);
            Ref(p, "sldSize", c.sldSize);
        });
    });
}

bool BuildConsoleViews(Engine::GameObject& consoleRoot) {
    RegisterConsoleTypes();
    RuntimeConsole* console = consoleRoot.GetComponent<RuntimeConsole>();
    if (!console) {
        Engine::LogError("the console's root has no RuntimeConsole; its views are not built");
        return false;
    }
    Engine::GameObject* views = Tavol::Framework::InstantiateTemplate(kConsoleTemplate, "common.ab", &consoleRoot);
    if (!views) return false;
    console->consoleMini = FindBelow<ConsoleMini>(*views);
    console->consoleAll = FindBelow<ConsoleAll>(*views);
    console->consoleBottom = FindBelow<ConsoleBottom>(*views);
    console->consoleInfo = FindBelow<ConsoleInfo>(*views);
    return true;
}

}  // namespace VeyFramework::Console
