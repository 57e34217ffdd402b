/*
 * Screens peer text by length and byte value, and turns accepted text into an int only after a
 * range check made on the double.
 */
#include "Enclosure/PeerFields.h"

#include "StringUtil.h"

#include <cmath>
#include <limits>

bool fitsTextField(std::string_view text)
{
    if (text.size() > peerTextMaxLength) {
        return false;
    }
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be
        // refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool readTruncatedInt(std::string_view text, int& value)
{
    if (!fitsTextField(text)) {
        return false;
    }
    const double number = std::trunc(toDouble(text));
    // NaN fails both comparisons.
    if (!(number >= static_cast<double>(std::numeric_limits<int>::min()) &&
          number <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}
