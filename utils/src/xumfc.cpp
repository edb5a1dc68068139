// Small conveniences around the MFC-style classes.
#include <utils/xumfc.h>

#include <string_view>

void XUMfc::StringToArray(const CString& strText, CStringArray& arr, const CString& strDelimiters)
{
    arr.RemoveAll();
    // Both texts count up to their first NUL, as the C string functions see them.
    const std::string_view text(strText.GetString());
    const std::string_view delimiters(strDelimiters.GetString());
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string_view::npos) {
        const size_t end = text.find_first_of(delimiters, start);
        const std::string_view token =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        arr.Add(CString(token));
        if (end == std::string_view::npos)
            break;
        start = text.find_first_not_of(delimiters, end);
    }
}
