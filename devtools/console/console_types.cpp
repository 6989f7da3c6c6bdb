/*
 * Ties the console's component types to the template its views are built from.
 * RegisterConsoleTypes gives each type a name and a reader that fills its public members from the
 * template's properties. BuildConsoleViews makes sure that has happened, instantiates the template
 * and stores the views it finds in the root's RuntimeConsole. Registration has to come first,
 * because the template's components are made through these names.
 */
#include "devtools/console/console_types.h"

#include <functional>
#include <mutex>
#include <string_view>

#include "devtools/console/console_all.h"
#include "devtools/console/console_mini.h"
#include "devtools/console/loop_list.h"
#include "devtools/console/runtime_console.h"
#include "devtools/template_refs.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "resources/template_asset.h"

namespace VeyFramework::Console {
namespace {

using Engine::PropertyReader;

using Tavol::DevTools::ReadObjectInto;
using Tavol::DevTools::ReadRefInto;

// Inactive objects are searched too, because a view may be switched off in the template; without
// the flag it would be missed and its pointer left null.
template <class T>
T* FindBelow(Engine::GameObject& root) {
    return root.GetComponentInChildren<T>(/*includeInactive=*/true);
}

}  // namespace

void RegisterConsoleTypes() {
    static std::once_flag once;
    // BuildConsoleViews may run more than once, yet the types are registered a single time. A
    // second thread arriving meanwhile waits until the first has finished, so no caller goes on
    // with half the types registered.
    std::call_once(once, [] {
        Engine::RegisterComponentType<UILoopListMini::ScrollRectMini>(
            "ScrollRectMini", [](UILoopListMini::ScrollRectMini& c, PropertyReader& p) {
                p.Read("horizontal", c.horizontal);
                p.Read("vertical", c.vertical);
                p.Read("inertia", c.inertia);
                // The callback holds a handle instead of the bare pointer, so it can tell when the
                // component is gone by the time the reference is delivered, and then does nothing.
                // The content goes through SetContent, not straight into a member as the other
                // references here do.
                Engine::Handle<UILoopListMini::ScrollRectMini> self(&c);
                p.ReadReference<Engine::RectTransform>("content", [self](Engine::RectTransform& content) {
                    if (auto* scroll = self.Get()) scroll->SetContent(&content);
                });
            });
        Engine::RegisterComponentType<UILoopListMini::LoopListMini>(
            "LoopListMini", [](UILoopListMini::LoopListMini& c, PropertyReader& p) {
                // ReadObjectInto is the reader for members that point to a game object,
                // ReadRefInto the one for members that point to a component, and p.Read takes
                // plain values. A new member needs the reader that fits its type.
                ReadObjectInto(p, "item", c.item);
                p.Read("offset", c.offset);
            });
        Engine::RegisterComponentType<LogView>("LogView", [](LogView& c, PropertyReader& p) {
            ReadRefInto(p, "btnContent", c.btnContent);
            ReadRefInto(p, "btnImage", c.btnImage);
            ReadRefInto(p, "txtContent", c.txtContent);
            ReadRefInto(p, "imgType", c.imgType);
            ReadObjectInto(p, "imgFrame", c.imgFrame);
            ReadObjectInto(p, "imgMono", c.imgMono);
            ReadRefInto(p, "txtFps", c.txtFps);
            ReadRefInto(p, "txtMono", c.txtMono);
        });
        // The quoted names are the keys looked up in the template's data, so their spelling,
        // "togWarring" included, has to match it. Renaming a C++ member is harmless as long as its
        // string stays the same.
        Engine::RegisterComponentType<ConsoleAll>("ConsoleAll", [](ConsoleAll& c, PropertyReader& p) {
            ReadRefInto(p, "loopListMini", c.loopListMini);
            ReadRefInto(p, "btnDelete", c.btnDelete);
            ReadRefInto(p, "iptSearch", c.iptSearch);
            ReadRefInto(p, "btnInfo", c.btnInfo);
            ReadRefInto(p, "togLog", c.togLog);
            ReadRefInto(p, "togWarring", c.togWarring);
            ReadRefInto(p, "togError", c.togError);
            ReadRefInto(p, "togAndroid", c.togAndroid);
            ReadRefInto(p, "btnClose", c.btnClose);
            ReadRefInto(p, "scrollRect", c.scrollRect);
            ReadRefInto(p, "txtLogNum", c.txtLogNum);
            ReadRefInto(p, "txtWarringNum", c.txtWarringNum);
            ReadRefInto(p, "txtErrorNum", c.txtErrorNum);
            ReadRefInto(p, "txtAndroidNum", c.txtAndroidNum);
            ReadRefInto(p, "btnSelect", c.btnSelect);
            ReadRefInto(p, "consoleBottom", c.consoleBottom);
        });
        // ConsoleBottom and ConsoleAll refer to each other: this reader fills consoleAll, and the
        // one above fills consoleBottom.
        Engine::RegisterComponentType<ConsoleBottom>("ConsoleBottom", [](ConsoleBottom& c, PropertyReader& p) {
            ReadRefInto(p, "parentRect", c.parentRect);
            ReadRefInto(p, "rect", c.rect);
            ReadRefInto(p, "consoleAll", c.consoleAll);
            ReadRefInto(p, "togMono", c.togMono);
            ReadRefInto(p, "togFps", c.togFps);
            ReadObjectInto(p, "goLogFull", c.goLogFull);
            ReadRefInto(p, "rectLogFull", c.rectLogFull);
            ReadRefInto(p, "imgLogType", c.imgLogType);
            ReadRefInto(p, "txtContent", c.txtContent);
            ReadRefInto(p, "txtTime", c.txtTime);
            ReadRefInto(p, "txtMono", c.txtMono);
            ReadRefInto(p, "txtFps", c.txtFps);
            ReadRefInto(p, "txtScene", c.txtScene);
            ReadRefInto(p, "btnCopy", c.btnCopy);
            ReadRefInto(p, "btnClose", c.btnClose);
        });
        // BottomExt and BottomMove each receive consoleAll as well, so both parts reach the full
        // view directly and not by way of ConsoleBottom.
        Engine::RegisterComponentType<BottomExt>("BottomExt", [](BottomExt& c, PropertyReader& p) {
            ReadRefInto(p, "rect", c.rect);
            ReadRefInto(p, "extRect", c.extRect);
            ReadRefInto(p, "moveRect", c.moveRect);
            ReadRefInto(p, "consoleAll", c.consoleAll);
        });
        Engine::RegisterComponentType<BottomMove>("BottomMove", [](BottomMove& c, PropertyReader& p) {
            ReadRefInto(p, "rect", c.rect);
            ReadRefInto(p, "startRect", c.startRect);
            ReadRefInto(p, "moveRect", c.moveRect);
            ReadRefInto(p, "consoleAll", c.consoleAll);
        });
        // Apart from the five colours, the members read here are pointers that ConsoleMini tests
        // before use, so a reference left unset drops that part of the badge and nothing else. The
        // colours replace the defaults given in the class.
        Engine::RegisterComponentType<ConsoleMini>("ConsoleMini", [](ConsoleMini& c, PropertyReader& p) {
            ReadRefInto(p, "canvas", c.canvas);
            ReadRefInto(p, "txtFps", c.txtFps);
            ReadRefInto(p, "txtMono", c.txtMono);
            ReadRefInto(p, "txtTime", c.txtTime);
            ReadRefInto(p, "txtVersion", c.txtVersion);
            ReadRefInto(p, "imgLogBg", c.imgLogBg);
            ReadRefInto(p, "txtLog", c.txtLog);
            ReadRefInto(p, "txtWarring", c.txtWarring);
            ReadRefInto(p, "txtError", c.txtError);
            ReadRefInto(p, "txtAndroid", c.txtAndroid);
            ReadObjectInto(p, "goAndroid", c.goAndroid);
            ReadRefInto(p, "layoutGroup", c.layoutGroup);
            p.Read("colNormal", c.colNormal);
            p.Read("colLog", c.colLog);
            p.Read("colWarring", c.colWarring);
            p.Read("colError", c.colError);
            p.Read("colAndroid", c.colAndroid);
        });
        Engine::RegisterComponentType<ConsoleInfo>("ConsoleInfo", [](ConsoleInfo& c, PropertyReader& p) {
            ReadRefInto(p, "btnClose", c.btnClose);
            ReadRefInto(p, "btnFresh", c.btnFresh);
            ReadRefInto(p, "txtAppDes", c.txtAppDes);
            ReadRefInto(p, "txtApp", c.txtApp);
            ReadRefInto(p, "txtSysDes", c.txtSysDes);
            ReadRefInto(p, "txtSys", c.txtSys);
            ReadRefInto(p, "sldSize", c.sldSize);
        });
    });
}

// Returns false if the root has no RuntimeConsole or the template yields no object; in both cases
// no view pointer has been changed. True means the template was instantiated, not that each view
// was found: a view missing from it leaves its pointer null, so users of these pointers have to
// check them.
bool BuildConsoleViews(Engine::GameObject& consoleRoot) {
    RegisterConsoleTypes();
    RuntimeConsole* console = consoleRoot.GetComponent<RuntimeConsole>();
    // Tested before the template is instantiated, so a wrong root leaves no ownerless views
    // behind.
    if (!console) {
        Engine::LogError("the console's root has no RuntimeConsole; its views are not built");
        return false;
    }
    Engine::GameObject* views = Tavol::Framework::InstantiateTemplate(kConsoleTemplate, "common.ab", &consoleRoot);
    if (!views) return false;
    // The search starts at the new instance and not at consoleRoot, so it finds the views just
    // made even if the root already holds others of the same types.
    console->consoleMini = FindBelow<ConsoleMini>(*views);
    console->consoleAll = FindBelow<ConsoleAll>(*views);
    console->consoleBottom = FindBelow<ConsoleBottom>(*views);
    console->consoleInfo = FindBelow<ConsoleInfo>(*views);
    return true;
}

}  // namespace VeyFramework::Console
