/*
 * Holds the built-in zone list as compile-time constants, copies it into a caller's table and
 * finds rows there by their standard offset. InitTimeZoneTable has to run before a lookup: in a
 * default-constructed table every Minutes is 0, so FirstRowWithMinutes would answer row 0 for 0
 * and -1 for anything else. No state is kept here between calls. Rows are known to callers by
 * position, so inserting or reordering rows changes which zone an index held elsewhere means.
 */
#include "timezones/time_zone_table.h"

namespace {

// A row in a form the compiler can build, made of literals and a number; the QString and
// QByteArray of TimeZoneEntry are filled from it at run time. The rows below are initialised by
// position, so the field order must match the order inside their braces.
struct ZoneRow {
    // UTF-16, ending at the literal's terminating zero, since no length is stored.
    const char16_t* name;
    // The offset of the bracketed text in minutes: "(UTC-04:30)" is -(4 * 60 + 30) = -270 and
    // "(UTC+05:45)" is 345. Nothing checks the two against each other, so a change to one needs
    // the other changed by hand.
    std::int32_t minutes;
    // Etc names count the other way round from the display text: "Etc/GMT+12" lies twelve hours
    // west of UTC and so belongs to -720, "Etc/GMT-12" to 720. Ids may repeat, as "Etc/GMT+2" does
    // in two neighbouring rows.
    const char* zoneId;
};

// The names are shown exactly as written here, spelling and full-width commas included.
// Each row's zone in the system's zone database is the one the public mapping of
// these zone names (Windows to IANA) gives; where that mapping moved on, because
// its first zone changed its own offset (Chihuahua in 2022), the zone that still
// keeps the row's rules. Several zones have changed their offsets since the names
// were written (Caracas, Samoa, Moscow, ...): the names and Minutes stay as the
// user knows them, and "自动" shows what the zone keeps today.
constexpr std::array<ZoneRow, kTimeZoneCount> kZoneRows{{
    {u"(UTC-12:00) International Date Line West", -720, "Etc/GMT+12"},
    {u"(UTC-11:00) Coordinated Universal Time-11", -660, "Etc/GMT+11"},
    {u"(UTC-11:00) Samoa", -660, "Pacific/Apia"},
    {u"(UTC-10:00) 夏威夷", -600, "Pacific/Honolulu"},
    {u"(UTC-09:00) 阿拉斯加", -540, "America/Anchorage"},
    {u"(UTC-08:00) Baja California", -480, "America/Tijuana"},
    {u"(UTC-08:00) 美国太平洋时间", -480, "America/Los_Angeles"},
    {u"(UTC-07:00) 亚利桑那", -420, "America/Phoenix"},
    {u"(UTC-07:00) Chihuahua, La Paz, Mazatlan", -420, "America/Mazatlan"},
    {u"(UTC-07:00) 美国山地时间", -420, "America/Denver"},
    {u"(UTC-06:00) Central America", -360, "America/Guatemala"},
    {u"(UTC-06:00) 美国中部时间", -360, "America/Chicago"},
    {u"(UTC-06:00) Guadalajara, Mexico City, Mouterrey", -360, "America/Mexico_City"},
    {u"(UTC-06:00) Saskatchewan", -360, "America/Regina"},
    {u"(UTC-05:00) Bogota, Lima, Quito", -300, "America/Bogota"},
    {u"(UTC-05:00) 美国东部时间", -300, "America/New_York"},
    {u"(UTC-05:00) Indiana (East)", -300, "America/Indiana/Indianapolis"},
    {u"(UTC-04:30) Caracas", -270, "America/Caracas"},
    {u"(UTC-04:00) Asuncion", -240, "America/Asuncion"},
    {u"(UTC-04:00) Atlantic Time (Canada)", -240, "America/Halifax"},
    {u"(UTC-04:00) Cuiaba", -240, "America/Cuiaba"},
    {u"(UTC-04:00) Georgetown, La Paz, Manaus, San Juan", -240, "America/La_Paz"},
    {u"(UTC-04:00) 圣地亚哥", -240, "America/Santiago"},
    {u"(UTC-03:30) Newfoundland", -210, "America/St_Johns"},
    {u"(UTC-03:00) Brasilia", -180, "America/Sao_Paulo"},
    {u"(UTC-03:00) Buenos Aires", -180, "America/Argentina/Buenos_Aires"},
    {u"(UTC-03:00) Cayenne, Fortaleza", -180, "America/Cayenne"},
    {u"(UTC-03:00) 格陵兰群岛", -180, "America/Nuuk"},
    {u"(UTC-03:00) Montevideo", -180, "America/Montevideo"},
    {u"(UTC-02:00) Coordinated Universal Time-02", -120, "Etc/GMT+2"},
    {u"(UTC-02:00) Mid-Atlantic", -120, "Etc/GMT+2"},
    {u"(UTC-01:00) Azores", -60, "Atlantic/Azores"},
    {u"(UTC-01:00) Cape Verde Is.", -60, "Atlantic/Cape_Verde"},
    {u"(UTC) 卡萨布兰卡", 0, "Africa/Casablanca"},
    {u"(UTC) Coordinated Universal Time", 0, "Etc/UTC"},
    {u"(UTC) 都柏林，爱丁堡，里斯本，伦敦", 0, "Europe/London"},
    {u"(UTC) Monrovia, Reykjavik", 0, "Atlantic/Reykjavik"},
    {u"(UTC+01:00) 阿姆斯特丹，柏林，波恩，罗马，斯德哥尔摩，维也纳", 60, "Europe/Berlin"},
    {u"(UTC+01:00) 布鲁塞尔，哥本哈根，马德里，巴黎", 60, "Europe/Paris"},
    {u"(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb", 60, "Europe/Warsaw"},
    {u"(UTC+01:00) Western Central Africa", 60, "Africa/Lagos"},
    {u"(UTC+01:00) Windhoek", 60, "Africa/Windhoek"},
    {u"(UTC+02:00) Amman", 120, "Asia/Amman"},
    {u"(UTC+02:00) Athens, Bucharest", 120, "Europe/Bucharest"},
    {u"(UTC+02:00) Beirut", 120, "Asia/Beirut"},
    {u"(UTC+02:00) 开罗", 120, "Africa/Cairo"},
    {u"(UTC+02:00) Damascus", 120, "Asia/Damascus"},
    {u"(UTC+02:00) Harare, Pretoria", 120, "Africa/Johannesburg"},
    {u"(UTC+02:00) 赫尔辛基，基辅，里加，索非亚，塔林，维尔纽斯", 120, "Europe/Kyiv"},
    {u"(UTC+02:00) 伊斯坦布尔", 120, "Europe/Istanbul"},
    {u"(UTC+02:00) Jerusalem", 120, "Asia/Jerusalem"},
    {u"(UTC+02:00) Minsk", 120, "Europe/Minsk"},
    {u"(UTC+03:00) 巴格达", 180, "Asia/Baghdad"},
    {u"(UTC+03:00) Kaliningrad", 180, "Europe/Kaliningrad"},
    {u"(UTC+03:00) 科威特，利雅得", 180, "Asia/Riyadh"},
    {u"(UTC+03:00) Nairobi", 180, "Africa/Nairobi"},
    {u"(UTC+03:30) Tehran", 210, "Asia/Tehran"},
    {u"(UTC+04:00) Abu Dhabi, Muscat", 240, "Asia/Dubai"},
    {u"(UTC+04:00) Baku", 240, "Asia/Baku"},
    {u"(UTC+04:00) 莫斯科，圣彼得堡，伏尔加格勒", 240, "Europe/Moscow"},
    {u"(UTC+04:00) Port Louis", 240, "Indian/Mauritius"},
    {u"(UTC+04:00) Yerevan", 240, "Asia/Yerevan"},
    {u"(UTC+04:30) Kabul", 270, "Asia/Kabul"},
    {u"(UTC+05:00) Islamabad, Karachi", 300, "Asia/Karachi"},
    {u"(UTC+05:00) Tashkent", 300, "Asia/Tashkent"},
    {u"(UTC+05:30) 钦奈，加尔各答，孟买，新德里", 330, "Asia/Kolkata"},
    {u"(UTC+05:30) Sri Jayawardenepura", 330, "Asia/Colombo"},
    {u"(UTC+05:45) Kathmandu", 345, "Asia/Kathmandu"},
    {u"(UTC+06:00) Astana", 360, "Asia/Almaty"},
    {u"(UTC+06:00) Dhaka", 360, "Asia/Dhaka"},
    {u"(UTC+06:00) Ekaterinburg", 360, "Asia/Yekaterinburg"},
    {u"(UTC+06:30) Yangon (Rangoon)", 390, "Asia/Yangon"},
    {u"(UTC+07:00) Bangkok, Honoi, Jakarta", 420, "Asia/Bangkok"},
    {u"(UTC+07:00) Novosibirsk", 420, "Asia/Novosibirsk"},
    {u"(UTC+08:00) 北京，重庆，香港，乌鲁木齐", 480, "Asia/Shanghai"},
    {u"(UTC+08:00) Krasnoyarsk", 480, "Asia/Krasnoyarsk"},
    {u"(UTC+08:00) 吉隆坡，新加坡", 480, "Asia/Singapore"},
    {u"(UTC+08:00) Perth", 480, "Australia/Perth"},
    {u"(UTC+08:00) 台北", 480, "Asia/Taipei"},
    {u"(UTC+08:00) Ulaanbaatar", 480, "Asia/Ulaanbaatar"},
    {u"(UTC+09:00) Irkutsk", 540, "Asia/Irkutsk"},
    {u"(UTC+09:00) 大阪，札幌，东京", 540, "Asia/Tokyo"},
    {u"(UTC+09:00) 首尔", 540, "Asia/Seoul"},
    {u"(UTC+09:30) Adelaide", 570, "Australia/Adelaide"},
    {u"(UTC+09:30) 达尔文", 570, "Australia/Darwin"},
    {u"(UTC+10:00) Brisbane", 600, "Australia/Brisbane"},
    {u"(UTC+10:00) 堪培拉，墨尔本，悉尼", 600, "Australia/Sydney"},
    {u"(UTC+10:00) Guam, Port Moresby", 600, "Pacific/Port_Moresby"},
    {u"(UTC+10:00) Hobart", 600, "Australia/Hobart"},
    {u"(UTC+10:00) Yakutsk", 600, "Asia/Yakutsk"},
    {u"(UTC+11:00) Solomon Is., New Caledonia", 660, "Pacific/Guadalcanal"},
    {u"(UTC+11:00) Vladivostok", 660, "Asia/Vladivostok"},
    {u"(UTC+12:00) 奥克兰，惠灵顿", 720, "Pacific/Auckland"},
    {u"(UTC+12:00) Coordinated Universal Time+12", 720, "Etc/GMT-12"},
    {u"(UTC+12:00) 斐济", 720, "Pacific/Fiji"},
    {u"(UTC+12:00) Magadan", 720, "Asia/Magadan"},
    {u"(UTC+13:00) Nuku'alofa", 780, "Pacific/Tongatapu"},
}};

}  // namespace

// Overwrites all three fields of each row, so earlier contents are lost and a second call gives
// the same table.
void InitTimeZoneTable(TimeZoneTable& table) {
    // kTimeZoneCount sizes both arrays, so one index serves both. It has to change together with
    // the rows: surplus rows do not compile, while a count set too high leaves trailing rows with
    // null pointers and 0 minutes.
    for (int i = 0; i < kTimeZoneCount; ++i) {
        table[i].Name = QString::fromUtf16(kZoneRows[i].name);
        table[i].Minutes = kZoneRows[i].minutes;
        table[i].ZoneId = QByteArray(kZoneRows[i].zoneId);
    }
}

// Scans from the top, so the first of several rows sharing an offset wins: 480 gives row 74
// (Asia/Shanghai) although five more rows have 480, and 0 gives row 33 (Africa/Casablanca), not
// the Etc/UTC row after it. The match is exact: 500 gives -1, not the nearest row.
std::int32_t FirstRowWithMinutes(const TimeZoneTable& table, std::int32_t minutes) {
    for (int i = 0; i < kTimeZoneCount; ++i) {
        if (table[i].Minutes == minutes) {
            return i;
        }
    }
    return -1;
}
