/*
 * Holds the alarm page's labels, list items, tips and dialog texts as compile-time constants, with
 * the numbering of its commands. Order matters here as much as wording: the page uses positions in
 * the item lists as stored values and the command numbers as array indexes.
 */
#pragma once

#include <array>

#include "config/config_texts.h"

// The alarm page's texts, as it shows them.
namespace AlarmPageTexts {

using ConfigTexts::Text;

inline constexpr Text kAddGroup = u" 添加闹钟：";
inline constexpr Text kTimeLabel = u"闹钟时间：";
inline constexpr Text kHourLabel = u"时：";
inline constexpr Text kMinuteLabel = u"分：";
inline constexpr Text kActionLabel = u"行为：";
inline constexpr Text kNoteLabel = u"提示文字：";
inline constexpr Text kParamLabel = u"参数：";
inline constexpr Text kSoundLabel = u"闹钟音效：";
inline constexpr Text kPlaytimeLabel = u"播放时长：";
inline constexpr Text kManageGroup = u" 管理闹钟：";

// CombAction's items in Action order, CombPlaytime's in Playtime order.
inline constexpr std::array<Text, 7> kActionItems{u"显示提示信息",
                                                  u"关闭计算机",
                                                  u"重启计算机",
                                                  u"锁定计算机",
                                                  u"强制关闭计算机",
                                                  u"强制重启计算机",
                                                  u"运行一个文件 (Exe,Document,Url...)"};
// AddAlarm takes the item's index as the Playtime: index 3 is 5 minutes, index 4 the loop.
inline constexpr std::array<Text, 5> kPlaytimeItems{u"1 分钟", u"2 分钟", u"3 分钟", u"5 分钟",
                                                    u"循环播放"};

// CmdAlarm (index), 0 to 5.
enum Command : int {
    // These values index the captions below and the button places in BuildCommands, so a new
    // command needs the same position in both.
    kAdd,
    kBrowseFile,
    kDelete,
    kEnable,
    kDisable,
    kBrowseSound,
};
// One more than the last command, kBrowseSound (5); it bounds the loop that makes the buttons.
inline constexpr int kCommandCount = 6;
inline constexpr std::array<Text, kCommandCount> kCommandCaptions{u"添加闹钟", u"浏览", u"删除闹钟",
                                                                  u"启用",     u"禁用", u"..."};
inline constexpr Text kBrowseFileTip = u"选择一个文件，通过Quorv Clock定时打开或运行";
inline constexpr Text kBrowseSoundTip = u"选择音效文件";

// The two file dialogs: title and filter ("description|pattern", pairs joined by "|").
inline constexpr Text kRunFileTitle = u"选择一个文件，通过Quorv Clock定时打开或运行";
// One pair, with the pattern serving as its own description.
inline constexpr Text kRunFileFilter = u"*.*|*.*";
inline constexpr Text kSoundFileTitle = u"为Quorv Clock闹钟指定一个新的音效文件";
inline constexpr Text kSoundFileFilter = u"*.wav|*.wav";

inline constexpr Text kMessageTitle = u"Quorv Clock";

}  // namespace AlarmPageTexts
