#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ClockCatalogue;

// The messages that refuse a clock name (title "Quorv Clock Error").
inline constexpr char16_t kNoNameMessage[] = u"添加时钟失败，请为添加的时钟指定一个名称。";
inline constexpr char16_t kNameExistsMessage[] = u"时钟名称已存在，请重新设定。";
inline constexpr char16_t kNameCaseMessage[] =
    u"已有一个名称只是字母大小写不同的时钟，它们会被当作同一个时钟，请重新设定。";
inline constexpr char16_t kNameCharactersMessage[] =
    u"时钟名称不能包含“\\”、“{”、“}”或控制字符，请重新设定。";
inline constexpr char16_t kCommandLineCharactersMessage[] = u"时钟名称不能包含“\\”或控制字符。";
inline constexpr char16_t kReservedNameMessage[] = u"“System”是保留的名称，不能用作时钟名称。";
inline constexpr char16_t kCatalogueFullMessage[] = u"时钟数量已达上限（128 个），无法再添加时钟。";
inline constexpr char16_t kCatalogueTooLongMessage[] =
    u"已添加的时钟名称太多或太长，无法再保存这个名称，请使用较短的名称。";
inline constexpr char16_t kUndecodableNameMessage[] = u"时钟名称不是有效的文本。";
// A clock asked to close by a delete that did not end; "%1" is its name, or the
// names joined by "”、“".
inline constexpr char16_t kNotAnsweringMessage[] =
    u"时钟“%1”没有响应，未能关闭，因此没有删除。它的设置和开机自动运行项保持不变。";

QString NotAnsweringMessage(const QStringList& names);

// "System" in any letter case: the name of the key that holds the catalogue and
// the install record, which no clock may share.
bool IsReservedClockName(const QString& name);

// Why a clock name given on the command line (after TrimAtNull, not empty) cannot
// run: a "\" would name another registry key than the clock's own ("a\b" writes
// into the clock "a"'s key), control characters cannot be shown or stored,
// "System" (any letter case) is the key of the catalogue, and a name that was not
// valid text in the locale's encoding (`decoded` false) reads as another name.
// nullopt when the name may run.
std::optional<QString> CommandLineNameRefusal(const QString& name, bool decoded);

// Why `name` (after TrimAtNull) cannot be added to the catalogue as last loaded,
// whose stored text is `stored`: empty, already catalogued (exactly, then in
// another letter case, which names the same key, window and alarm file), a
// character that breaks the catalogue or the key ("\", braces, control
// characters), "System", a full catalogue, or a stored text that would pass the
// 1024 bytes it is read through. nullopt when it may be added.
std::optional<QString> NewClockNameRefusal(const ClockCatalogue& catalogue, const QString& stored,
                                           const QString& name);

// The stored catalogue with "{name}" appended; nullopt when the text would pass
// the read buffer and so read back empty, losing every name.
std::optional<QString> CatalogueWith(const QString& stored, const QString& name);
// The stored catalogue without every entry listed as `name` (exactly, letter
// case counts), blanks inside its braces or not; the rest stays as stored.
QString CatalogueWithout(const QString& stored, const QString& name);
