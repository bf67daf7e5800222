#pragma once

#include <QString>
#include <cstdint>

#include "platform/system_actions.h"

class QWidget;

// Carries out action 1 to 5 and shows, without waiting for it to be closed,
// why it could not be done.
void RunSystemAction(SystemActions& actions, std::int32_t action);

// The message for an action that was not done; empty when there is none to show.
QString SystemActionFailureText(std::int32_t action, SystemActionResult result);

// A warning box titled "Quorv Clock" that does not block the caller.
void ShowClockWarning(const QString& text);
