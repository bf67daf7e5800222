#pragma once

#include <QString>
#include <cstdint>

#include "alarms/system_actions.h"

// Carries out action 1 to 5 and returns at once; when the action turns out not
// to be done, a warning box says why, without waiting for it to be closed.
void RunSystemAction(SystemActions& actions, std::int32_t action);

// The message for an action that was not done; empty when there is none to show.
QString SystemActionFailureText(std::int32_t action, const SystemActionOutcome& outcome);

// A warning box titled "Quorv Clock" that does not block the caller.
void ShowClockWarning(const QString& text);
