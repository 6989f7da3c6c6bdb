// The vehicle view's part installs and removals: showing and hiding parts with
// their child parts, resolving "_BelongTo_" dependants, install and removal
// clips (optionally behind the darkened screen) and the fly-in of a part
// without an install clip.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "garage/view/truck.h"
#include "garage/data/truck_func.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

constexpr std::string_view kBelongTo = "_BelongTo_";

// Rounds instead of truncating because clip lengths come from floats: 0.7f is stored just below
// 0.7 and would otherwise become 699.
int ToMs(double seconds) { return static_cast<int>(std::nearbyint(seconds * 1000.0)); }

// The owner ids of a dependent child's name: the text after the first
// "_BelongTo_" (up to a second one), split at "_".
std::vector<std::string> BelongToOwners(const std::string& name) {
    // "door_BelongTo_101_102" gives 101 and 102, and "door_BelongTo_101_BelongTo_102" gives only
    // 101. Empty pieces are dropped, and an id that itself contains "_" cannot be expressed.
    const size_t at = name.find(kBelongTo);
    if (at == std::string::npos) return {};
    std::string rest = name.substr(at + kBelongTo.size());
    if (size_t second = rest.find(kBelongTo); second != std::string::npos) rest = rest.substr(0, second);
    std::vector<std::string> owners;
    size_t from = 0;
    while (from <= rest.size()) {
        const size_t sep = rest.find('_', from);
        std::string id = rest.substr(from, sep == std::string::npos ? std::string::npos : sep - from);
        if (!id.empty()) owners.push_back(std::move(id));
        if (sep == std::string::npos) break;
        from = sep + 1;
    }
    return owners;
}

// For callers that cannot go on without the tables. ChangeModelShowStateById asks for the instance
// itself and makes do without one.
TruckFunc& Func() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func) throw TruckConfigError("the vehicle tables are not loaded");
    return *func;
}

}  // namespace

void Truck::InstallOrRemoveModel(const std::string& partId, bool install, bool needAni,
                                 std::function<void()> aniEndAction, bool needBackCamera, bool needDark) {
    // An install shows the part before its animation so there is something to see; an animated
    // removal keeps it visible until the clip has ended.
    if (install || !needAni) ChangeModelShowStateById(partId, install);
    if (!needAni) {
        // Without animation the callback runs before this method returns, and neither the camera
        // return nor the shake takes place.
        if (aniEndAction) aniEndAction();
        return;
    }
    const TruckPartConfigData* row = Func().GetTruckPartConfigData(mCurTruckId, partId);
    if (!row) throw TruckConfigError("vehicle " + std::to_string(mCurTruckId) + " has no part " + partId);
    // The part itself is at index 0 and its children follow; the index 0 checks below rely on this
    // order to complete the step once.
    std::vector<std::string> allRelateModelIds{partId};
    allRelateModelIds.insert(allRelateModelIds.end(), row->childModel.begin(), row->childModel.end());

    // Runs once, when the first id's animation or move has ended.
    Engine::Handle<Engine::Object> self(this);
    auto firstAniCompleteCommonCall = std::make_shared<std::function<void()>>(
        [this, self, aniEndAction = std::move(aniEndAction), needBackCamera, install] {
            // Timers and tweens may end after the vehicle is gone, so nothing of it is used before
            // this check.
            if (!self.IsAlive()) return;
            if (aniEndAction) aniEndAction();
            if (needBackCamera) RefitCompleteAndBackCamera();
            if (install) TruckShake();
        });

    for (size_t i = 0; i < allRelateModelIds.size(); ++i) {
        const std::string& id = allRelateModelIds[i];
        const TruckPartConfigData* idRow = Func().GetTruckPartConfigData(mCurTruckId, id);
        if (!idRow) throw TruckConfigError("vehicle " + std::to_string(mCurTruckId) + " has no part " + id);
        const std::string& name = install ? idRow->installAni : idRow->uninstallAni;
        if (!name.empty()) {
            const std::optional<float> length = ClipLength(name);
            if (!length) {
                LogUtils::LogError("Truck: the vehicle has no clip " + name + " for part " + id);
                return;
            }
            PlayState(name);
            if (needDark) Host().ScreenDark(0.5f, 0.3f, nullptr, nullptr, *length - 0.5f);
            // Each clip adds one block and its own timer takes it away again, so the two calls
            // must stay paired for every id.
            Block(1);
            // With the dark screen the end is put off by 300 ms: a clip of 1.2 s finishes at 1500
            // ms.
            const int delay = ToMs(*length) + (needDark ? 300 : 0);
            AddTimer(delay, [this, allRelateModelIds, install, i, firstAniCompleteCommonCall] {
                // Visibility is settled before the completion call, so aniEndAction finds the
                // parts in their final state.
                ChangeModelShowStateByIds(allRelateModelIds, install);
                if (i == 0) (*firstAniCompleteCommonCall)();
                Block(-1);
            });
            continue;
        }
        if (!install) {
            // A removal without a clip has nothing to wait for: when it is the
            // first part, the step ends here rather than never.
            if (i == 0) {
                ChangeModelShowStateByIds(allRelateModelIds, false);
                (*firstAniCompleteCommonCall)();
            }
            // Later ids need no work here, since the end of the first id hides the whole list.
            continue;
        }
        const TruckPartViewData* view = modelIdToObjMap.Find(id);
        Engine::GameObject* obj = view ? view->partObj.Get() : nullptr;
        if (!obj) throw TruckConfigError("vehicle " + std::to_string(mCurTruckId) + " has no object for part " + id);
        Engine::Transform& transform = obj->GetTransform();
        const glm::vec3 startPos = view->installAniStartPos;
        const glm::vec3 d = transform.LocalPosition() - startPos;
        // Compares squared lengths, so the limit is a distance of 0.00001 units. A part already at
        // its start position has no path to fly and completes at once.
        if (glm::dot(d, d) < 1e-10f) {
            if (i == 0) (*firstAniCompleteCommonCall)();
            continue;
        }
        Block(1);
        transform.SetLocalPosition(startPos);
        Engine::Handle<Engine::GameObject> part(obj);
        // The part covers three quarters of the way in 0.8 s and the rest in 0.2 s: from (0, 4, 0)
        // to (0, 1, 0), then to zero. Parts without an install clip must therefore have their
        // fitted place at local zero.
        Engine::Tweens::MoveLocal(transform, startPos * 0.25f, 0.8f)
            .SetEase(Engine::Ease::OutQuad)
            .SetLink(obj)
            .OnComplete([this, part, i, firstAniCompleteCommonCall] {
                Engine::GameObject* o = part.Get();
                if (!o) return;
                Engine::Tweens::MoveLocal(o->GetTransform(), glm::vec3(0.0f), 0.2f)
                    .SetEase(Engine::Ease::InCubic)
                    .SetLink(o)
                    .OnComplete([this, i, firstAniCompleteCommonCall] {
                        // This branch lowers the block before the completion call, while the clip
                        // branch does so after it.
                        Block(-1);
                        if (i == 0) (*firstAniCompleteCommonCall)();
                    });
            });
    }
}

void Truck::InstallOrRemoveModel(const std::vector<std::string>& partIds, bool install, bool needAni,
                                 std::function<void()> aniEndAction, bool needBackCamera, bool needDark) {
    // Only the first part carries aniEndAction, so it is not repeated for each part;
    // needBackCamera and needDark go to all of them. An empty list does nothing and does not call
    // aniEndAction.
    for (size_t i = 0; i < partIds.size(); ++i)
        InstallOrRemoveModel(partIds[i], install, needAni, i == 0 ? aniEndAction : nullptr, needBackCamera, needDark);
}

void Truck::ChangeModelShowStateById(const std::string& partId, bool show) {
    const TruckPartViewData* view = modelIdToObjMap.Find(partId);
    // An id the vehicle does not know leaves its children alone too. A known id whose object is
    // gone still switches them.
    if (!view) return;
    if (Engine::GameObject* obj = view->partObj.Get()) {
        obj->SetActive(show);
        CheckModelChildPartShowState(*obj, show);
    }
    TruckFunc* func = TruckFunc::Instance();
    const TruckPartConfigData* row = func ? func->GetTruckPartConfigData(mCurTruckId, partId) : nullptr;
    if (!row) return;
    // Goes one level down: the children of a child part are not followed.
    for (const std::string& child : row->childModel) {
        const TruckPartViewData* childView = modelIdToObjMap.Find(child);
        Engine::GameObject* childObj = childView ? childView->partObj.Get() : nullptr;
        if (!childObj) continue;
        childObj->SetActive(show);
        CheckModelChildPartShowState(*childObj, show);
    }
}

void Truck::ChangeModelShowStateByIds(const std::vector<std::string>& partIds, bool show) {
    for (const std::string& id : partIds) ChangeModelShowStateById(id, show);
}

// Picks which children of a shown part are visible. A "_BelongTo_" child appears when at least one
// of its owners is active, and the ordinary children then make way for it. Owners are read as they
// stand now, so they have to be switched before the part that holds their dependants. Hiding needs
// no work, because an inactive parent hides its children anyway.
void Truck::CheckModelChildPartShowState(Engine::GameObject& partObj, bool shown) {
    if (!shown) return;
    bool dependentShown = false;
    std::vector<Engine::GameObject*> plain;
    for (size_t c = 0; c < partObj.ChildCount(); ++c) {
        Engine::GameObject* child = partObj.Child(c);
        if (child->Name().find(kBelongTo) == std::string::npos) {
            plain.push_back(child);
            continue;
        }
        for (const std::string& owner : BelongToOwners(child->Name())) {
            const TruckPartViewData* view = modelIdToObjMap.Find(owner);
            // Owners unknown to this vehicle are passed over; a child with no known owner keeps
            // its state.
            if (!view) continue;
            Engine::GameObject* ownerObj = view->partObj.Get();
            if (ownerObj && ownerObj->ActiveSelf()) {
                child->SetActive(true);
                dependentShown = true;
                break;
            }
            // Provisional: a later owner in the list can still switch the child on. For owners 7
            // and 9 with only 9 active, it goes off and then on.
            child->SetActive(false);
        }
    }
    // Done after the loop, because a dependant may come later in the child order than the ordinary
    // children it replaces.
    if (dependentShown)
        for (Engine::GameObject* child : plain) child->SetActive(false);
}

void Truck::HideReplacedModel(int stepId, int selectIndex) {
    const TruckStepConfigData& row = Func().GetTruckStepConfigData(mCurTruckId, stepId);
    if (row.type == static_cast<int>(TruckStepType::ModelInstallationMultiple)) {
        // The selection index picks the matching entry of operate, and an index outside the list
        // hides nothing. The immediate type below ignores the index and hides the whole list;
        // other step types change nothing.
        if (selectIndex >= 0 && static_cast<size_t>(selectIndex) < row.operate.size())
            ChangeModelShowStateById(row.operate[static_cast<size_t>(selectIndex)], false);
    } else if (row.type == static_cast<int>(TruckStepType::ModelInstallationImmediately)) {
        ChangeModelShowStateByIds(row.operate, false);
    }
}

std::vector<Engine::MeshFilter*> Truck::GetInstallStepAllRelateModelMeshFilter(int stepId) {
    std::vector<Engine::MeshFilter*> filters;
    TruckFunc& func = Func();
    for (const std::string& partId : func.GetTruckStepConfigData(mCurTruckId, stepId).relateModel) {
        std::vector<std::string> ids{partId};
        if (const TruckPartConfigData* row = func.GetTruckPartConfigData(mCurTruckId, partId))
            ids.insert(ids.end(), row->childModel.begin(), row->childModel.end());
        for (const std::string& id : ids) {
            const TruckPartViewData* view = modelIdToObjMap.Find(id);
            Engine::GameObject* obj = view ? view->partObj.Get() : nullptr;
            // Inactive parts are left out, so the call has to come after the step has shown its
            // parts. An id reached both directly and as a child adds its filters twice.
            if (!obj || !obj->ActiveSelf()) continue;
            for (Engine::MeshFilter* filter : obj->GetComponentsInChildren<Engine::MeshFilter>(false))
                filters.push_back(filter);
        }
    }
    return filters;
}

}  // namespace Tavol::Common
