// The form as the domain manager expects it, written out by hand from the
// form's description (not by the code under test), line by line.
#pragma once

#include <string>

namespace tavu::test::form {

inline const std::string kDelimiter = "-----------------------------7d833722f057c\r\n";
inline const std::string kClosing = "-----------------------------7d833722f057c--\r\n\r\n";

inline std::string part(const std::string& name, const std::string& value)
{
    return kDelimiter + "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

inline std::string backupParts(const std::string& key)
{
    return part("zvSessionKey", key) + part("fileType", "CONFIG_BACKUP") +
           part("stylesheetUrl", "/Forms/domain/UploadFileResponse.xsl");
}

} // namespace tavu::test::form
