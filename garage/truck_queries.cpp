/*
 * Tells whether a vehicle's downloaded bundle is out of date by comparing the stored fingerprint
 * with that of the address now configured. Whatever cannot be looked up answers false.
 */
#include "garage/truck_queries.h"

#include "framework/log_utils.h"
#include "garage/truck_func.h"
#include "services/engine_util.h"

namespace Tavol::Common {

bool IsNeedTruckAssetBundleUpdateQuery::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func || mTruckId < 1 || mTruckId > func->GetTruckCount()) return false;
    const std::optional<std::string> url = func->GetTruckAssetBundleUrlByTruckId(mTruckId);
    if (!url) return false;
    const TruckModel* model = GetModel<TruckModel>();
    if (!model) return false;
    auto record = model->TruckAssetUrlDic.find(mTruckId);
    if (record == model->TruckAssetUrlDic.end()) return false;  // never downloaded: it shipped
    // The record holds an MD5, so the present address is hashed before the two are compared.
    if (record->second == EngineUtil::MD5Encrypt(*url)) return false;
    Tavol::Framework::LogUtils::Log("----------IsNeedTruckAssetBundleUpdateQuery  true------------");
    return true;
}

}  // namespace Tavol::Common
