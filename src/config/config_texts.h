#pragma once

#include <QString>
#include <array>
#include <string_view>

// The settings dialog's own texts, as it shows them.
namespace ConfigTexts {

using Text = std::u16string_view;

inline QString ToQString(Text text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline constexpr Text kCaption = u"Quorv Clock 设置";
inline constexpr Text kAbout = u"关于";
inline constexpr Text kApply = u"应用";
inline constexpr Text kOk = u"确定";

inline constexpr std::array<Text, 4> kTabCaptions{u"常规", u"外观", u"添加时钟", u"闹钟"};

// General page.
inline constexpr Text kGeneralGroup = u" 常规：";
inline constexpr Text kOnTopLabel = u"窗口置顶：";
inline constexpr Text kDisplayScaleLabel = u"显示时钟刻度：";
inline constexpr Text kAutorunLabel = u"开机自动运行：";
inline constexpr Text kTimeFormatLabel = u"时间格式：";
inline constexpr Text kDstLabel = u"时间标准：";
inline constexpr Text kDateFormatLabel = u"日期格式：";
inline constexpr Text kTimeZoneLabel = u"时区：";
inline constexpr Text kRestoreGeneral = u"恢复默认设置";

inline constexpr std::array<Text, 2> kOnTopItems{u"否", u"是"};
inline constexpr std::array<Text, 2> kDisplayScaleItems{u"是", u"否"};
inline constexpr std::array<Text, 2> kAutorunItems{u"是", u"否"};
inline constexpr std::array<Text, 2> kTimeFormatItems{u"12 小时制", u"24 小时制"};
inline constexpr std::array<Text, 3> kDstItems{u"标准时间", u"夏令时", u"自动"};
inline constexpr std::array<Text, 3> kDateFormatItems{u"年/月/日", u"日/月/年", u"月/日/年"};

// Appearance page: the size boxes, then the colour boxes, in the page's order.
inline constexpr Text kAppearanceGroup = u" 外观：";
inline constexpr std::array<Text, 4> kSizeLabels{u"时钟圈宽度(10 - 50)：", u"分钟圈宽度(10 - 50)：",
                                                 u"秒钟圈宽度(10 - 50)：",
                                                 u"时钟表盘半径(48 - 128)："};
// The second-circle label ends in a full-width colon and an ASCII one, as it always has.
inline constexpr std::array<Text, 8> kColorLabels{
    u"上午/24小时时钟圈颜色：", u"下午时钟圈颜色：", u"分钟圈颜色：",   u"秒钟圈颜色：:",
    u"时间字体颜色：",          u"日期字体颜色：",   u"钟面刻度颜色：", u"时钟背景颜色："};
inline constexpr Text kColorButton = u"...";
inline constexpr Text kThemeLabel = u"时钟主题：";
inline constexpr std::array<Text, 3> kThemeItems{u"自定义", u"默认", u"蓝色之夜"};
inline constexpr Text kRestoreAppearance = u"Restore Default Settings";

// The opacity dialog.
inline constexpr Text kAlphaCaption = u"设置颜色透明值";
inline constexpr Text kAlphaValuePrefix = u"透明值： ";
inline constexpr Text kAlphaClear = u"透明";
inline constexpr Text kAlphaOpaque = u"不透明";

}  // namespace ConfigTexts
