// Locale identifiers and information from the POSIX locale of the
// environment. Known locales carry their Windows identifier and language
// abbreviation; others get derived abbreviations (see Describe).
#include <win/locale.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Answers Windows locale queries from the POSIX environment variables and a set of constant
// tables. A request arrives either as an identifier, which ResolveLocale turns into a table row or
// the user's locale, or without one, which goes straight to UserLocale. Both paths end in
// Describe, which expands a language and country code into a LocaleData; GetLocaleInfoA then picks
// one field and formats it. Nothing is cached, so each query reads the environment afresh when it
// needs the user's locale.
struct LanguageInfo {
    const char* code; // ISO 639-1
    const char* english;
    const char* country; // country of a locale that names only the language
    // The Hindi row holds 0 here and 1 for the OEM page, the same pair LocaleData starts with for
    // languages that have no row.
    int ansiCodePage;
    int oemCodePage;
};

// Keys are lower case and matched exactly, so callers must lower the code first. "no" has no row;
// FromPosixName rewrites it to "nb". Each country named here should also have a row in kCountries,
// or its names fall back to the bare code.
const LanguageInfo kLanguages[] = {
    {"en", "English", "US", 1252, 437},
    {"de", "German", "DE", 1252, 850},
    {"fr", "French", "FR", 1252, 850},
    {"it", "Italian", "IT", 1252, 850},
    {"es", "Spanish", "ES", 1252, 850},
    {"ja", "Japanese", "JP", 932, 932},
    {"ko", "Korean", "KR", 949, 949},
    {"zh", "Chinese", "CN", 936, 936},
    {"pt", "Portuguese", "BR", 1252, 850},
    {"nl", "Dutch", "NL", 1252, 850},
    {"sv", "Swedish", "SE", 1252, 850},
    {"da", "Danish", "DK", 1252, 850},
    {"fi", "Finnish", "FI", 1252, 850},
    {"nb", "Norwegian (Bokmal)", "NO", 1252, 850},
    {"nn", "Norwegian (Nynorsk)", "NO", 1252, 850},
    {"pl", "Polish", "PL", 1250, 852},
    {"ru", "Russian", "RU", 1251, 866},
    {"cs", "Czech", "CZ", 1250, 852},
    {"hu", "Hungarian", "HU", 1250, 852},
    {"tr", "Turkish", "TR", 1254, 857},
    {"el", "Greek", "GR", 1253, 737},
    {"he", "Hebrew", "IL", 1255, 862},
    {"ar", "Arabic", "SA", 1256, 720},
    {"th", "Thai", "TH", 874, 874},
    {"uk", "Ukrainian", "UA", 1251, 866},
    {"sk", "Slovak", "SK", 1250, 852},
    {"sl", "Slovenian", "SI", 1250, 852},
    {"hr", "Croatian", "HR", 1250, 852},
    {"ro", "Romanian", "RO", 1250, 852},
    {"bg", "Bulgarian", "BG", 1251, 866},
    {"ca", "Catalan", "ES", 1252, 850},
    {"et", "Estonian", "EE", 1257, 775},
    {"lv", "Latvian", "LV", 1257, 775},
    {"lt", "Lithuanian", "LT", 1257, 775},
    {"id", "Indonesian", "ID", 1252, 850},
    {"vi", "Vietnamese", "VN", 1258, 1258},
    {"hi", "Hindi", "IN", 0, 1},
    {"is", "Icelandic", "IS", 1252, 850},
    {"ms", "Malay", "MY", 1252, 850},
    {"sr", "Serbian", "RS", 1250, 852},
    {"eu", "Basque", "ES", 1252, 850},
    {"gl", "Galician", "ES", 1252, 850},
    {"af", "Afrikaans", "ZA", 1252, 850},
};

struct CountryInfo {
    const char* code; // ISO 3166 alpha-2
    const char* alpha3;
    const char* english;
};

// Keys are upper case and matched exactly. A country without a row still works, with names derived
// from its code in Describe.
const CountryInfo kCountries[] = {
    {"US", "USA", "United States"},
    {"GB", "GBR", "United Kingdom"},
    {"DE", "DEU", "Germany"},
    {"AT", "AUT", "Austria"},
    {"CH", "CHE", "Switzerland"},
    {"FR", "FRA", "France"},
    {"CA", "CAN", "Canada"},
    {"IT", "ITA", "Italy"},
    {"ES", "ESP", "Spain"},
    {"JP", "JPN", "Japan"},
    {"KR", "KOR", "Korea"},
    {"CN", "CHN", "People's Republic of China"},
    {"TW", "TWN", "Taiwan"},
    {"HK", "HKG", "Hong Kong S.A.R."},
    {"SG", "SGP", "Singapore"},
    {"BR", "BRA", "Brazil"},
    {"PT", "PRT", "Portugal"},
    {"NL", "NLD", "Netherlands"},
    {"BE", "BEL", "Belgium"},
    {"SE", "SWE", "Sweden"},
    {"DK", "DNK", "Denmark"},
    {"FI", "FIN", "Finland"},
    {"NO", "NOR", "Norway"},
    {"PL", "POL", "Poland"},
    {"RU", "RUS", "Russia"},
    {"CZ", "CZE", "Czech Republic"},
    {"HU", "HUN", "Hungary"},
    {"TR", "TUR", "Turkey"},
    {"GR", "GRC", "Greece"},
    {"IL", "ISR", "Israel"},
    {"SA", "SAU", "Saudi Arabia"},
    {"TH", "THA", "Thailand"},
    {"UA", "UKR", "Ukraine"},
    {"SK", "SVK", "Slovakia"},
    {"SI", "SVN", "Slovenia"},
    {"HR", "HRV", "Croatia"},
    {"RO", "ROU", "Romania"},
    {"BG", "BGR", "Bulgaria"},
    {"EE", "EST", "Estonia"},
    {"LV", "LVA", "Latvia"},
    {"LT", "LTU", "Lithuania"},
    {"ID", "IDN", "Indonesia"},
    {"VN", "VNM", "Vietnam"},
    {"IN", "IND", "India"},
    {"IS", "ISL", "Iceland"},
    {"AU", "AUS", "Australia"},
    {"NZ", "NZL", "New Zealand"},
    {"IE", "IRL", "Ireland"},
    {"ZA", "ZAF", "South Africa"},
    {"LU", "LUX", "Luxembourg"},
    {"LI", "LIE", "Liechtenstein"},
    {"MX", "MEX", "Mexico"},
    {"AR", "ARG", "Argentina"},
    {"CO", "COL", "Colombia"},
    {"CL", "CHL", "Chile"},
    {"PE", "PER", "Peru"},
    {"VE", "VEN", "Venezuela"},
    {"UY", "URY", "Uruguay"},
    {"PY", "PRY", "Paraguay"},
    {"BO", "BOL", "Bolivia"},
    {"EC", "ECU", "Ecuador"},
    {"CR", "CRI", "Costa Rica"},
    {"PA", "PAN", "Panama"},
    {"DO", "DOM", "Dominican Republic"},
    {"GT", "GTM", "Guatemala"},
    {"PR", "PRI", "Puerto Rico"},
    {"CU", "CUB", "Cuba"},
    {"EG", "EGY", "Egypt"},
    {"AE", "ARE", "United Arab Emirates"},
    {"QA", "QAT", "Qatar"},
    {"KW", "KWT", "Kuwait"},
    {"IR", "IRN", "Iran"},
    {"IQ", "IRQ", "Iraq"},
    {"DZ", "DZA", "Algeria"},
    {"MA", "MAR", "Morocco"},
    {"TN", "TUN", "Tunisia"},
    {"MY", "MYS", "Malaysia"},
    {"PH", "PHL", "Philippines"},
    {"PK", "PAK", "Pakistan"},
    {"BD", "BGD", "Bangladesh"},
    {"LK", "LKA", "Sri Lanka"},
    {"NP", "NPL", "Nepal"},
    {"MN", "MNG", "Mongolia"},
    {"KH", "KHM", "Cambodia"},
    {"LA", "LAO", "Laos"},
    {"MM", "MMR", "Myanmar"},
    {"RS", "SRB", "Serbia"},
    {"BA", "BIH", "Bosnia and Herzegovina"},
    {"MK", "MKD", "North Macedonia"},
    {"AL", "ALB", "Albania"},
    {"ME", "MNE", "Montenegro"},
    {"MD", "MDA", "Moldova"},
    {"BY", "BLR", "Belarus"},
    {"KZ", "KAZ", "Kazakhstan"},
    {"GE", "GEO", "Georgia"},
    {"AM", "ARM", "Armenia"},
    {"AZ", "AZE", "Azerbaijan"},
    {"CY", "CYP", "Cyprus"},
    {"MT", "MLT", "Malta"},
    {"NG", "NGA", "Nigeria"},
    {"KE", "KEN", "Kenya"},
    {"ET", "ETH", "Ethiopia"},
    {"GH", "GHA", "Ghana"},
    {"TZ", "TZA", "Tanzania"},
    {"UG", "UGA", "Uganda"},
    {"SN", "SEN", "Senegal"},
    {"CM", "CMR", "Cameroon"},
    {"CI", "CIV", "Cote d'Ivoire"},
};

// Locales with a Windows identifier and language abbreviation.
struct KnownLocale {
    // Must be two letters, an underscore and two letters, because ResolveLocale cuts the name at
    // fixed positions.
    const char* name; // language_COUNTRY
    // The low ten bits are the primary language and the high six the sublanguage: 0x0C07 is
    // language 0x07, sublanguage 3.
    LANGID langId;
    const char* langAbbrev;
};

// Row order matters within a language: a language-neutral identifier resolves to the first row
// that shares its primary language. 0x0009 therefore gives en_US and 0x0004 gives zh_CN, so new
// regional rows belong after the main one.
const KnownLocale kKnownLocales[] = {
    {"en_US", 0x0409, "ENU"}, {"en_GB", 0x0809, "ENG"}, {"en_AU", 0x0C09, "ENA"}, {"en_CA", 0x1009, "ENC"},
    {"en_NZ", 0x1409, "ENZ"}, {"en_IE", 0x1809, "ENI"}, {"en_ZA", 0x1C09, "ENS"}, {"en_IN", 0x4009, "ENN"},
    {"de_DE", 0x0407, "DEU"}, {"de_CH", 0x0807, "DES"}, {"de_AT", 0x0C07, "DEA"}, {"de_LU", 0x1007, "DEL"},
    {"de_LI", 0x1407, "DEC"}, {"fr_FR", 0x040C, "FRA"}, {"fr_BE", 0x080C, "FRB"}, {"fr_CA", 0x0C0C, "FRC"},
    {"fr_CH", 0x100C, "FRS"}, {"fr_LU", 0x140C, "FRL"}, {"it_IT", 0x0410, "ITA"}, {"it_CH", 0x0810, "ITS"},
    {"es_ES", 0x0C0A, "ESN"}, {"es_MX", 0x080A, "ESM"}, {"es_AR", 0x2C0A, "ESS"}, {"es_CO", 0x240A, "ESO"},
    {"es_CL", 0x340A, "ESL"}, {"es_US", 0x540A, "EST"}, {"ja_JP", 0x0411, "JPN"}, {"ko_KR", 0x0412, "KOR"},
    {"zh_CN", 0x0804, "CHS"}, {"zh_TW", 0x0404, "CHT"}, {"zh_HK", 0x0C04, "ZHH"}, {"zh_SG", 0x1004, "ZHI"},
    {"pt_BR", 0x0416, "PTB"}, {"pt_PT", 0x0816, "PTG"}, {"nl_NL", 0x0413, "NLD"}, {"nl_BE", 0x0813, "NLB"},
    {"sv_SE", 0x041D, "SVE"}, {"sv_FI", 0x081D, "SVF"}, {"da_DK", 0x0406, "DAN"}, {"fi_FI", 0x040B, "FIN"},
    {"nb_NO", 0x0414, "NOR"}, {"nn_NO", 0x0814, "NON"}, {"pl_PL", 0x0415, "PLK"}, {"ru_RU", 0x0419, "RUS"},
    {"cs_CZ", 0x0405, "CSY"}, {"hu_HU", 0x040E, "HUN"}, {"tr_TR", 0x041F, "TRK"}, {"el_GR", 0x0408, "ELL"},
    {"he_IL", 0x040D, "HEB"}, {"ar_SA", 0x0401, "ARA"}, {"th_TH", 0x041E, "THA"}, {"uk_UA", 0x0422, "UKR"},
    {"sk_SK", 0x041B, "SKY"}, {"sl_SI", 0x0424, "SLV"}, {"hr_HR", 0x041A, "HRV"}, {"ro_RO", 0x0418, "ROM"},
    {"bg_BG", 0x0402, "BGR"}, {"ca_ES", 0x0403, "CAT"}, {"et_EE", 0x0425, "ETI"}, {"lv_LV", 0x0426, "LVI"},
    {"lt_LT", 0x0427, "LTH"}, {"id_ID", 0x0421, "IND"}, {"vi_VN", 0x042A, "VIT"}, {"hi_IN", 0x0439, "HIN"},
    {"is_IS", 0x040F, "ISL"},
};

// Everything GetLocaleInfoA reports about one locale.
struct LocaleData {
    std::string lang;    // "de"
    std::string country; // "AT"
    // Stays at this value for a locale without a row in kKnownLocales; ResolveLocale accepts it
    // back as meaning the user's locale.
    LCID lcid = LOCALE_CUSTOM_UNSPECIFIED;
    std::string langAbbrev, countryAbbrev, englishLanguage, englishCountry;
    int ansiCodePage = 0;
    int oemCodePage = 1;
};

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 0x7F may be.
std::string Upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The result points into the constant table, so it stays valid for the life of the process; null
// means no such row.
const LanguageInfo* FindLanguage(std::string_view code)
{
    auto it = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                           [&](const LanguageInfo& l) { return code == l.code; });
    return it == std::end(kLanguages) ? nullptr : &*it;
}

const CountryInfo* FindCountry(std::string_view code)
{
    auto it = std::find_if(std::begin(kCountries), std::end(kCountries),
                           [&](const CountryInfo& c) { return code == c.code; });
    return it == std::end(kCountries) ? nullptr : &*it;
}

// True for an empty string, so callers test the length as well.
bool AllAlpha(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
}

// Fills in everything from language and country codes.
LocaleData Describe(std::string lang, std::string country)
{
    LocaleData d;
    d.lang = std::move(lang);
    d.country = std::move(country);
    // Same form as the names in kKnownLocales, so the codes must already be in their proper case:
    // "de" and "AT" match, "DE" and "at" do not.
    const std::string name = d.lang + "_" + d.country;
    const LanguageInfo* language = FindLanguage(d.lang);
    const CountryInfo* place = FindCountry(d.country);
    auto known = std::find_if(std::begin(kKnownLocales), std::end(kKnownLocales),
                              [&](const KnownLocale& k) { return name == k.name; });
    // Without a row the abbreviation is built from the codes: "de" and "BE" give "DE" + "B" =
    // "DEB", and lcid keeps its default. This holds even though both the language and the country
    // are listed in their own tables.
    if (known != std::end(kKnownLocales)) {
        d.lcid = known->langId;
        d.langAbbrev = known->langAbbrev;
    } else {
        // Not a Windows locale: language letters plus the country's initial.
        d.langAbbrev = Upper(d.lang.substr(0, 2)) + d.country.substr(0, 1);
    }
    // An unlisted country gets its code plus an X, so "XK" becomes "XKX" and the result still has
    // three letters.
    d.countryAbbrev = place ? place->alpha3 : d.country + "X";
    d.englishLanguage = language ? language->english : d.lang;
    d.englishCountry = place ? place->english : d.country;
    // The code pages depend on the language alone, so de_AT and de_CH share 1252 and 850.
    if (language) {
        d.ansiCodePage = language->ansiCodePage;
        d.oemCodePage = language->oemCodePage;
    }
    return d;
}

// Parses "de_DE.UTF-8@euro" style names; C, POSIX and unreadable names mean en_US.
LocaleData FromPosixName(std::string_view value)
{
    // Cuts the encoding and modifier: "de_DE.UTF-8@euro" becomes "de_DE". With neither present,
    // find_first_of returns npos and substr keeps the whole name.
    value = value.substr(0, value.find_first_of(".@"));
    // A hyphen is accepted too, so "de-AT" reads the same as "de_AT".
    const size_t sep = value.find_first_of("_-");
    const std::string lang = Lower(value.substr(0, sep));
    std::string country = sep == std::string_view::npos ? std::string() : Upper(value.substr(sep + 1));
    // The length test already turns away "C" and, once its suffix is cut, "C.UTF-8". An empty
    // language, as in "_DE", fails here too.
    if (lang.size() < 2 || lang.size() > 3 || !AllAlpha(lang) || lang == "c" || value == "POSIX")
        return Describe("en", "US");
    // A region that is not two letters is dropped, not treated as an error: "es_419" goes on as
    // plain "es" and gets the default country ES below.
    if (country.size() != 2 || !AllAlpha(country))
        country.clear();
    // Plain "no" is the older code for Norwegian; the tables list its Bokmal form, so "no_NO"
    // finds the nb_NO row.
    std::string code = lang == "no" ? "nb" : lang;
    if (country.empty()) {
        const LanguageInfo* language = FindLanguage(code);
        // "ja" alone becomes ja_JP through its table row. A language without a row reuses its own
        // first two letters as the country, so the country is not left empty.
        country = language ? language->country : Upper(code.substr(0, 2));
    }
    return Describe(std::move(code), std::move(country));
}

LocaleData UserLocale()
{
    // The POSIX order of precedence for messages. The first variable that is set and not empty
    // decides, even if its name turns out unreadable: LC_ALL=C gives en_US although LANG may say
    // de_DE.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return FromPosixName(value);
    }
    return Describe("en", "US");
}

// Turns an identifier into full locale data. On false, out is left untouched.
bool ResolveLocale(LCID lcid, LocaleData& out)
{
    // Drops the sort order held in the upper bits, so identifiers that differ in sorting alone
    // resolve alike.
    const LANGID langId = LANGIDFROMLCID(lcid);
    // These placeholders mean the user's locale. LOCALE_CUSTOM_UNSPECIFIED must be among them
    // because GetUserDefaultLCID returns it for a locale without a Windows identifier; passing
    // that value back to GetLocaleInfoA then still describes the right locale.
    if (langId == LOCALE_NEUTRAL || langId == LOCALE_USER_DEFAULT || langId == LOCALE_SYSTEM_DEFAULT ||
        langId == LOCALE_CUSTOM_DEFAULT || langId == LOCALE_CUSTOM_UNSPECIFIED) {
        out = UserLocale();
        return true;
    }
    // An exact identifier, or a language-neutral one meaning the language's first locale.
    auto it = std::find_if(std::begin(kKnownLocales), std::end(kKnownLocales),
                           [&](const KnownLocale& k) { return k.langId == langId; });
    // The fallback applies just to sublanguage 0: 0x0007 finds no exact row and takes de_DE, the
    // first with primary language 7. An unlisted regional identifier is refused instead of being
    // swapped for a sibling.
    if (it == std::end(kKnownLocales) && SUBLANGID(langId) == 0) {
        it = std::find_if(std::begin(kKnownLocales), std::end(kKnownLocales),
                          [&](const KnownLocale& k) { return PRIMARYLANGID(k.langId) == PRIMARYLANGID(langId); });
    }
    if (it == std::end(kKnownLocales))
        return false;
    // Splits "de_AT" into "de" and "AT", skipping the underscore at index 2. Describe then finds
    // the same row again by name.
    const std::string_view name = it->name;
    out = Describe(std::string(name.substr(0, 2)), std::string(name.substr(3)));
    return true;
}

} // namespace

LCID GetUserDefaultLCID()
{
    // The system and thread variants forward here, so they report the same locale.
    return UserLocale().lcid;
}

LCID GetSystemDefaultLCID()
{
    return GetUserDefaultLCID();
}

LCID GetThreadLocale()
{
    return GetUserDefaultLCID();
}

LANGID GetUserDefaultLangID()
{
    return LANGIDFROMLCID(GetUserDefaultLCID());
}

LANGID GetSystemDefaultLangID()
{
    return GetUserDefaultLangID();
}

// Returns the number of chars written, or needed when cchData is 0. Success is at least 1 because
// the terminator counts, so 0 clearly means failure, with the reason in the last error.
int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    // A null buffer is fine for a size query, where cchData is 0.
    if (cchData < 0 || (cchData > 0 && !lpLCData)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LocaleData d;
    if (!ResolveLocale(Locale, d)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool asNumber = (LCType & LOCALE_RETURN_NUMBER) != 0;
    // The modifier bits must go before the switch, or a request such as LOCALE_ILANGUAGE with
    // LOCALE_RETURN_NUMBER would match no case.
    const LCTYPE type = LCType & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    std::string value;
    // Stays negative for text items, which is how the numeric branch below recognises and refuses
    // them.
    long number = -1;
    char buf[16];
    switch (type) {
    case LOCALE_ILANGUAGE:
        // Four hexadecimal digits without a prefix: de_AT gives "0c07" as text and 3079 as a
        // number.
        std::snprintf(buf, sizeof buf, "%04x", static_cast<unsigned>(LANGIDFROMLCID(d.lcid)));
        value = buf;
        number = static_cast<long>(LANGIDFROMLCID(d.lcid));
        break;
    case LOCALE_SABBREVLANGNAME: value = d.langAbbrev; break;
    case LOCALE_SABBREVCTRYNAME: value = d.countryAbbrev; break;
    case LOCALE_SENGLANGUAGE: value = d.englishLanguage; break;
    case LOCALE_SENGCOUNTRY: value = d.englishCountry; break;
    case LOCALE_SISO639LANGNAME: value = d.lang; break;
    case LOCALE_SISO3166CTRYNAME: value = d.country; break;
    case LOCALE_SNAME: value = d.lang + "-" + d.country; break;
    case LOCALE_IDEFAULTANSICODEPAGE:
        value = std::to_string(d.ansiCodePage);
        number = d.ansiCodePage;
        break;
    case LOCALE_IDEFAULTCODEPAGE:
        value = std::to_string(d.oemCodePage);
        number = d.oemCodePage;
        break;
    default: SetLastError(ERROR_INVALID_FLAGS); return 0;
    }
    if (asNumber) {
        // The value as a DWORD in the buffer (numeric items only).
        if (number < 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        // The numeric form is measured in bytes of the buffer, with no terminator.
        constexpr int size = static_cast<int>(sizeof(DWORD));
        if (cchData == 0)
            return size;
        if (cchData < size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        const auto dword = static_cast<DWORD>(number);
        // Copied bytewise because a char buffer need not be aligned for a DWORD.
        std::memcpy(lpLCData, &dword, sizeof dword);
        return size;
    }
    // The terminator counts: "DEA" needs 4.
    const int needed = static_cast<int>(value.size()) + 1;
    if (cchData == 0)
        return needed;
    // A short buffer is left unwritten, not filled with a truncated value.
    if (cchData < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpLCData, value.c_str(), value.size() + 1);
    return needed;
}

std::string AfxGetLocaleFolderName()
{
    const LocaleData d = UserLocale();
    // de_AT gives "DEA_AUT". A locale without a Windows row still gets a name: de_BE gives
    // "DEB_BEL".
    return d.langAbbrev + "_" + d.countryAbbrev;
}
