#pragma once

// The product's addresses, kept in one place so they are changed in one place.
inline constexpr char16_t kProductWebSite[] = u"https://quorvsoft.example/quorv-clock/";
inline constexpr char16_t kFaqPageAddress[] = u"https://quorvsoft.example/quorv-clock/faq.html";
inline constexpr char16_t kSupportMailAddress[] = u"mailto:support@quorvsoft.example";
