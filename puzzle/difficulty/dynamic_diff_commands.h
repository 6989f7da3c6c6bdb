#pragma once
// The commands that move the difficulty capability. Every change goes
// through DDUpdateUserCapabilityByLevelTypeCommand, which adds the change's
// units and tens digits apart (a units sum below 0 is cut to 0 and never
// borrows; one above 9 carries), keeps the result within the type's bounds,
// remembers the old value as the type's last-value and sends one analytics
// record with the applied difference.
//
// Who moves it: a win on a dynamic-difficulty level (with an extra change at
// the plan's win streak), a give-up after running out of free holes (at the
// plan's fail streak, exactly), a spent heart on days whose heart-loss rule
// fires, and a player returning after a missed day (all three types).
// The level start takes the snapshot the level reports read.
#include <string>
#include <string_view>
#include <utility>

#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "services/ta_events.h"

namespace Tavol::Common {

// Why a capability changed.
enum class DDAbilityChangeType : int { Unknown = 0, Win = 1, WinStreak = 2, FailStreak = 3, Heart = 4, ReturnUser = 5 };

// Each change sends AbilityChangeValueTypeTAEvent (services/ta_events.h):
// cause, difficulty type, new minus old.

// The digit-wise sum of a capability and a change, before the bounds.
int AddCapabilityDigits(int oldValue, int change);

// One change to one type (1..3); any other type only sends a record of 0.
class DDUpdateUserCapabilityByLevelTypeCommand : public Tavol::Framework::AbstractCommand {
public:
    DDUpdateUserCapabilityByLevelTypeCommand(int levelType, int changeValue, DDAbilityChangeType cause)
        : mLevelType(levelType), mChangeValue(changeValue), mCause(cause) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mLevelType;
    int mChangeValue;
    DDAbilityChangeType mCause;
    int mApplied = 0;
};

// The change for the level's type, or for all three types in order.
class DDUpdateUserCapabilityByLevelNumCommand : public Tavol::Framework::AbstractCommand {
public:
    DDUpdateUserCapabilityByLevelNumCommand(int levelNum, int changeValue, DDAbilityChangeType cause, bool changeAll)
        : mLevelNum(levelNum), mChangeValue(changeValue), mCause(cause), mChangeAll(changeAll) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mLevelNum;
    int mChangeValue;
    DDAbilityChangeType mCause;
    bool mChangeAll;
};

// After a win of the level number.
class DDChangeUserCapacityAfterWinCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit DDChangeUserCapacityAfterWinCommand(int levelNum) : mLevelNum(levelNum) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mLevelNum;
};

// After giving up the level number when it failed for lack of free holes.
class DDChangeUserCapacityAfterFailCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit DDChangeUserCapacityAfterFailCommand(int levelNum) : mLevelNum(levelNum) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mLevelNum;
};

// A player returning after a missed day; nothing on the first launch.
class DDChangeReturnUserCapabilityCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Today's heart-loss rule at the heart count after a spend.
class DDMinusHeartChangeUserCapabilityCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit DDMinusHeartChangeUserCapabilityCommand(int heartCount) : mHeartCount(heartCount) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mHeartCount;
};

// Copies the three current values and the three last-values into the snapshot.
class DDUpdateEnterGameUserCapabilityCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Sets the last-value of the level's type to its current value.
class DDEqualLastUserToUserCapabilityCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit DDEqualLastUserToUserCapabilityCommand(int levelNum) : mLevelNum(levelNum) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mLevelNum;
};

// Sent by the configuration download after it saved a file whose name
// begins with "BoxColor" or "DDHeart": reloads that group's file (any name
// that is not exactly one group's file does nothing). The text itself was
// already saved; the reload reads it by the versioned-file rule.
class UpdateBoxColorConfigCommand : public Tavol::Framework::AbstractCommand {
public:
    UpdateBoxColorConfigCommand(std::string fileName, std::string json)
        : FileName(std::move(fileName)), Json(std::move(json)) {}
    std::string FileName;
    std::string Json;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class UpdateDDHeartConfigCommand : public Tavol::Framework::AbstractCommand {
public:
    UpdateDDHeartConfigCommand(std::string fileName, std::string json)
        : FileName(std::move(fileName)), Json(std::move(json)) {}
    std::string FileName;
    std::string Json;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
