// The one road by which the library tells the operator something while it
// goes on ("Could not authenticate to ZVM, continuing anyway"): the front
// end installs its console writer here, so the line is wrapped, prefixed and
// logged like every other console line. Only the main thread gives notices.
#pragma once

#include <functional>
#include <string>

using TavuNoticeSink = std::function<void(const std::string& line)>;

// Installs the sink; an empty one restores the default, standard output.
void setTavuNoticeSink(TavuNoticeSink sink);

// Shows `line` through the sink (standard output without one).
void tavuNotice(const std::string& line);
