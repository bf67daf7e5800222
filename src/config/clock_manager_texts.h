/*
 * Holds the clock manager page's fixed texts, and the command numbers that index its captions and
 * button places.
 */
#pragma once

#include <array>

#include "config/config_texts.h"

// The clock manager page's texts, as it shows them.
namespace ClockManagerTexts {

using ConfigTexts::Text;

inline constexpr Text kAddGroup = u" 添加时钟：";
inline constexpr Text kZoneLabel = u"选择时区：";
inline constexpr Text kNameLabel = u"时钟名称：(目前只支持英文，并且只显示前8个字符)";
inline constexpr Text kInitialName = u"Beijing";
inline constexpr Text kManageGroup = u" 管理时钟：";
// Appended directly to the name, so the leading space is the separator: "Beijing -- 正在运行".
inline constexpr Text kRunning = u" -- 正在运行";
inline constexpr Text kNotRunning = u" -- 未运行";

// CmdTimeZone (0 to 4).
enum Command : int {
    kAdd,
    kDelete,
    kRun,
    kStop,
    kRefresh,
};
// Has to match the number of Command values; it also sizes the button arrays.
inline constexpr int kCommandCount = 5;
inline constexpr std::array<Text, kCommandCount> kCommandCaptions{u"添加时钟", u"删除", u"运行",
                                                                  u"停止", u"刷新"};

}  // namespace ClockManagerTexts
