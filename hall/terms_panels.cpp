/*
 * Drives four small pop-ups by binding template buttons to handlers that call the platform, ad and
 * web layers. The feedback form has the longest path: OnClickOK checks the text and the server
 * address, posts the form and sets mPosting, and the reply comes back through OnFeedBackResponse,
 * which closes the panel or leaves it open for another try. Text left unsent goes to HallProfile
 * on close and is put back into the fields by the next OnOpen. The update panel is opened by an
 * architecture event, and the quit panel keeps the open-panel count raised from OnInit to OnClose.
 */
#include "hall/terms_panels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "config/app_config.h"
#include "framework/architecture_locator.h"
#include "framework/json_utils.h"
#include "framework/log_utils.h"
#include "hall/hall_profile.h"
#include "ui/panel_binding.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/platform.h"
#include "services/sdk/sdk_layers.h"
#include "services/server_def.h"
#include "services/web_command.h"
#include "services/web_manager.h"
#include "services/web_result.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

// The count is changed by a delta, so each +1 needs its own -1 later. Without an architecture the
// call does nothing.
void SendOpenPanelCount(int delta) {
    if (auto* architecture = ArchitectureLocator::Get())
        architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(delta));
}

void OpenInBrowser(std::string_view url) {
    if (!Sdk::SdkLayers::Bridge().OpenUrl(std::string(url)))
        LogUtils::LogWarning("could not open " + std::string(url));
}

// Only the space character counts as blank: "" and "   " are blank, while a lone tab or line break
// is a message.
bool IsBlankMessage(const std::string& text) {
    for (char c : text)
        if (c != ' ') return false;
    return true;
}

}  // namespace

// --- Terms

void TermsPanel::OnOpen(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    BtnEuPolicy = NodeAt(root, "Frame/BtnEuPolicy");
    BtnPersonal = NodeAt(root, "Frame/BtnPersonal");
    if (BtnPersonal) BtnPersonal->SetActive(false);
    // The consent entry is shown only when the platform reports that a consent form exists; its
    // click is bound either way.
    if (BtnEuPolicy) BtnEuPolicy->SetActive(Platform::Instance()->GoogleCmpHasConsentForm());
    // Emptied before binding, so the list holds only the subscriptions of the latest OnOpen.
    mClicks.clear();
    // In these lambdas the comma operator runs the click sound first and the handler second, so
    // the sound is requested before the panel starts to close.
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { PlayClickSound(), OnClickClose(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnTerms", [this] { PlayClickSound(), OnClickTerms(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnPrivacy", [this] { PlayClickSound(), OnClickPrivacy(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnEuPolicy", [this] { PlayClickSound(), OnClickCMP(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnPersonal", [this] { OnClickPersonal(); }));
}

void TermsPanel::OnClose() {
    mClicks.clear();
    UIPanel::OnClose();
}

void TermsPanel::OnClickClose() { CloseSelf(); }
void TermsPanel::OnClickTerms() { OpenInBrowser(Tavol::Net::ServerDef::TermsUrl); }
void TermsPanel::OnClickPrivacy() { OpenInBrowser(Tavol::Net::ServerDef::PrivacyUrl); }
void TermsPanel::OnClickPersonal() { PlayClickSound(); }

void TermsPanel::OnClickCMP() {
    // The callback captures nothing of the panel, so it can run after the panel has closed. The
    // outcome is only logged, and code 0 means success.
    Sdk::SdkLayers::Ads().ShowConsentFlowAgain([](int code, const std::string& message) {
        if (code == 0) {
            LogUtils::PlatformLog("TermsPanel OnClick CMP Success");
        } else {
            LogUtils::PlatformLog("TermsPanel OnClick CMP failed: code = " + std::to_string(code) +
                                  ", message = " + message);
        }
    });
}

// --- Feedback

bool FeedBackPanel::IsFeedbackHostAllowed(std::string_view rootUrl) {
    if (rootUrl.starts_with("https://")) return rootUrl.size() > 8;
    constexpr std::string_view kHttp = "http://";
    if (!rootUrl.starts_with(kHttp)) return false;
    std::string_view host = rootUrl.substr(kHttp.size());
    host = host.substr(0, host.find('/'));
    if (host.starts_with("[::1]")) return host.size() == 5 || host[5] == ':';
    const std::string_view name = host.substr(0, host.find(':'));
    if (name == "localhost") return true;
    // A dotted IPv4 address in 127.0.0.0/8.
    int parts = 0;
    size_t at = 0;
    // The "<=" gives a trailing dot one more round: in "127.0.0.1." the last part starts at the
    // end of the name, is empty and is refused. An empty name fails the same way in its first
    // round. After the last real part, at is size + 1 and the loop ends.
    while (at <= name.size()) {
        size_t end = name.find('.', at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        // At most three characters, checked as digits below, keep std::stoi from throwing: the
        // largest value it can meet is 999.
        if (part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        if (std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        at = end + 1;
    }
    // Short forms are refused: "127.1" passes the checks on its parts but has only two of them.
    return parts == 4;
}

// Asks three sources in turn and takes the first that names a zone: the TZ variable, the target of
// the /etc/localtime link, then the first line of /etc/timezone.
std::string FeedBackPanel::LocalTimeZoneId() {
    // A leading colon is allowed in TZ and is not part of the name: ":Europe/Paris" gives
    // "Europe/Paris". An empty TZ counts as unset.
    if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
    std::error_code ec;
    // The error_code overload does not throw when the path is missing or is not a link; the next
    // source is tried instead.
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        const std::string text = target.string();
        const size_t at = text.find("zoneinfo/");
        // "zoneinfo/" has 9 characters, so "/usr/share/zoneinfo/Europe/Paris" gives
        // "Europe/Paris".
        if (at != std::string::npos) return text.substr(at + 9);
    }
    std::ifstream file("/etc/timezone");
    std::string name;
    if (file && std::getline(file, name) && !name.empty()) return name;
    return "UTC";
}

// Only looks up the nodes. OnOpen and the handlers test these pointers before use, so a template
// without one of the fields still opens.
void FeedBackPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    inputField_tip = InputAt(root, "Frame/inputField_tip");
    inputField_email = InputAt(root, "Frame/inputField_email");
    text_tipPlaceholder = NodeAt(root, "Frame/inputField_tip/Placeholder");
    text_emailPlaceholder = NodeAt(root, "Frame/inputField_email/Placeholder");
}

void FeedBackPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // Null when no record, or one of another type, was handed over; OnClose then has no callback
    // to run.
    panelData = std::dynamic_pointer_cast<FeedBackPanelData>(uiData);
    hasSubmit = false;
    mPosting = false;
    const Engine::GameObject& root = GetGameObject();
    // As raycast targets the hint texts could take the tap meant for the input field they lie in.
    for (Engine::GameObject* placeholder : {text_tipPlaceholder, text_emailPlaceholder}) {
        if (auto* text = placeholder ? placeholder->GetComponent<Engine::Text>() : nullptr) text->SetRaycastTarget(false);
    }
    const HallProfile& profile = HallProfile::Get();
    if (inputField_tip) {
        inputField_tip->characterLimit = kMessageLimit;
        // Only a draft with text is put back; an empty one leaves the field as it is.
        if (const std::string draft = profile.feedBackContentTip(); !draft.empty()) inputField_tip->SetText(draft);
    }
    if (inputField_email) {
        inputField_email->characterLimit = kContactLimit;
        if (const std::string draft = profile.feedBackContentEmail(); !draft.empty()) inputField_email->SetText(draft);
    }
    // The change listeners are added only further down, so they miss the SetText calls above.
    // These two calls bring the placeholders in line with the restored drafts.
    OnInputValueChange(0);
    OnInputValueChange(1);
    mClicks.clear();
    mClicks.push_back(BindClick(root, "Frame/BtnOK", [this] { PlayClickSound(), OnClickOK(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { PlayClickSound(), OnClickClose(); }));
    if (inputField_tip) mClicks.push_back(inputField_tip->onValueChanged.Add([this](const std::string&) { OnInputValueChange(0); }));
    if (inputField_email)
        mClicks.push_back(inputField_email->onValueChanged.Add([this](const std::string&) { OnInputValueChange(1); }));
}

// 0 stands for the message field, any other id for the contact field. The placeholder is visible
// only while its field is empty.
void FeedBackPanel::OnInputValueChange(int inputId) {
    Engine::InputField* field = inputId == 0 ? inputField_tip : inputField_email;
    Engine::GameObject* placeholder = inputId == 0 ? text_tipPlaceholder : text_emailPlaceholder;
    if (field && placeholder) placeholder->SetActive(field->GetText().empty());
}

void FeedBackPanel::ShowTip(const std::string& key) {
    auto tip = std::make_shared<CommonTipData>();
    tip->tip = Tavol::Framework::Localization::GetString(key);
    UIKit::OpenPanel(TemplateRes::COMMON_TIP, UILevel::AlwayTop, PanelOpenAction::Scale, "common.ab", tip);
}

void FeedBackPanel::OnClickOK() {
    if (mPosting) return;  // one post at a time; its reply decides
    const std::string message = inputField_tip ? inputField_tip->GetText() : std::string();
    const std::string contact = inputField_email ? inputField_email->GetText() : std::string();
    // Nothing worth sending: the panel closes directly, not through OnClickClose, so a contact
    // typed without a message is not stored as a draft.
    if (IsBlankMessage(message)) {
        CloseSelf();
        return;
    }
    Tavol::Net::WebManager* web = Tavol::Net::WebManager::Instance();  // made first: it sets the proxy's address
    const std::string rootUrl = Tavol::Net::WebProxy::Instance()->rootUrl;
    // Checked before the form is filled, so a refused address gets no data. The panel stays open
    // with the text still in it.
    if (!IsFeedbackHostAllowed(rootUrl)) {
        LogUtils::LogWarning("feedback is not sent: the server address is not https");
        ShowTip("feedBack_fail");
        return;
    }
    Platform* platform = Platform::Instance();
    // The reply may come after the panel has gone, so the callback holds a handle and asks it for
    // the panel instead of capturing this.
    Engine::Handle<FeedBackPanel> self(this);
    Tavol::Net::WebCommand command(std::string(kPath), [self](const std::string& reply) {
        if (FeedBackPanel* panel = self.Get()) panel->OnFeedBackResponse(reply);
    });
    Tavol::Net::WebVariables& form = command.Variables();
    form.InputInt("gameid", AppConfig::GameID);
    form.InputInt("plan", HallProfile::Get().reportPlan());
    form.InputString("deviceid", platform->DeviceId());
    form.InputString("channel", AppConfig::Channel);
    form.InputString("version", AppConfig::ClientVersion);
    form.InputString("timezone", LocalTimeZoneId());
    form.InputString("deviceinfo", platform->GetSaveDeviceInfoJson());
    form.InputString("content", message);
    form.InputString("contact", contact);
    // Set before Post, because OnFeedBackResponse drops a reply that finds the flag false, and a
    // reply could arrive from within the call.
    mPosting = true;
    web->Post(std::move(command));
}

void FeedBackPanel::OnFeedBackResponse(const std::string& reply) {
    // A reply for a panel that has closed since: nothing of the panel is touched.
    if (!mPosting) return;
    // Cleared before the result is judged, so after a failure OK can send again.
    mPosting = false;
    Tavol::Net::WebResult<> result;
    // A reply that parses but carries no code must not pass for success, so the result starts from
    // a value other than 0.
    result.code = -1;
    const bool read = Tavol::Framework::JsonUtils::FormJson(reply, result, "the server's reply to " + std::string(kPath));
    if (read && result.code == 0) {
        ShowTip("feedBack_success");
        const HallProfile& profile = HallProfile::Get();
        // The message has been delivered, so the stored drafts go as well; otherwise the next
        // OnOpen would bring the sent text back.
        profile.setFeedBackContentTip("");
        profile.setFeedBackContentEmail("");
        if (inputField_tip) inputField_tip->SetText("");
        if (inputField_email) inputField_email->SetText("");
        hasSubmit = true;
        CloseSelf();
        return;
    }
    ShowTip("feedBack_fail");
}

void FeedBackPanel::OnClickClose() {
    // Both fields are stored even when empty, so clearing a field and closing also clears its
    // draft. After a successful post nothing is stored.
    if (!hasSubmit) {
        const HallProfile& profile = HallProfile::Get();
        profile.setFeedBackContentTip(inputField_tip ? inputField_tip->GetText() : std::string());
        profile.setFeedBackContentEmail(inputField_email ? inputField_email->GetText() : std::string());
    }
    CloseSelf();
}

void FeedBackPanel::OnClose() {
    mPosting = false;
    mClicks.clear();
    // The record is moved to a local and its callback runs last, after the base class has closed
    // the panel. No member is read after that point, so the callback is free to open other panels.
    std::shared_ptr<FeedBackPanelData> data = std::move(panelData);
    UIPanel::OnClose();
    if (data && data->callBack) data->callBack();
}

// --- Update

void UpdatePanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    const Engine::GameObject& root = GetGameObject();
    CloseBtn = NodeAt(root, "Frame/CloseBtn");
    NotBtn = NodeAt(root, "Frame/NotBtn");
    // Without a record of this type the priority keeps its value, by default NoUpdate, and the
    // panel can be dismissed.
    if (auto* data = dynamic_cast<const UpdatePanelData*>(uiData.get())) priority = data->Info.Priority;
    const bool dismissable = priority != UpdatePriority::ForcedUpdate;
    if (CloseBtn) CloseBtn->SetActive(dismissable);
    if (NotBtn) NotBtn->SetActive(dismissable);
    mClicks.clear();
    mClicks.push_back(BindClick(root, "Frame/BtnUpdate", [this] { PlayClickSound(), OnClickUpdate(); }));
    mClicks.push_back(BindClick(root, "Frame/CloseBtn", [this] { PlayClickSound(), OnClickClose(); }));
    mClicks.push_back(BindClick(root, "Frame/NotBtn", [this] { PlayClickSound(), OnClickClose(); }));
}

void UpdatePanel::OnClose() {
    mClicks.clear();
    UIPanel::OnClose();
}

void UpdatePanel::OnClickUpdate() { Platform::Instance()->OpenAppStore(AppConfig::AppId); }

// The buttons that lead here are hidden for a forced update, but the method is public, so the rule
// is checked here too.
void UpdatePanel::OnClickClose() {
    if (priority == UpdatePriority::ForcedUpdate) return;  // a forced update cannot be dismissed
    CloseSelf();
}

// --- Quit

void GameQuitPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    mClicks.push_back(BindClick(root, "Frame/BtnQuit", [this] { OnClickQuit(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { OnClickClose(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnCancel", [this] { OnClickCancel(); }));
    SendOpenPanelCount(1);
    // Remembers that this panel raised the count, so OnClose lowers it once at most, and not at
    // all if OnInit never ran.
    mCounted = true;
}

void GameQuitPanel::OnClose() {
    if (mCounted) {
        mCounted = false;
        SendOpenPanelCount(-1);
    }
    UIPanel::OnClose();
}

// Leaves the panel open and the count raised; only Close and Cancel close it.
void GameQuitPanel::OnClickQuit() { Platform::Instance()->MoveTaskToBack(); }
void GameQuitPanel::OnClickClose() { CloseSelf(); }
void GameQuitPanel::OnClickCancel() { CloseSelf(); }

// Each event opens the panel with its own copy of the update info. Call this once per
// architecture, as each call registers another handler.
void InstallUpdatePanelOpener(Tavol::Framework::IArchitecture& architecture) {
    architecture
        .RegisterEvent<OpenUpdatePanelEvent>([](const OpenUpdatePanelEvent& e) {
            UIKit::OpenPanel(TemplateRes::UPDATE_PANEL, UILevel::AlwayTop, PanelOpenAction::Scale, "common.ab",
                             std::make_shared<UpdatePanelData>(e.Info));
        })
        .KeepForever();
}

}  // namespace Tavol::Common
