/*
 * Copies a bay's module state out under the shared hold and back in through updateBay, so the lock
 * is free during the slow reading in between.
 */
#include "Enclosure/BayRefresh.h"

std::string copyBayForReading(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                              BayInfo_t& local)
{
    const auto hold = readBays(enclosure);
    static_cast<BayModuleState&>(local) = static_cast<const BayModuleState&>(bay);
    std::string text = bay.resultText.get();
    local.resultText.set(text);
    return text;
}

void storeBayReading(const EnclosureInfo_t& enclosure, BayInfo_t& bay, const BayInfo_t& local,
                     const std::string& textBefore)
{
    std::string text = local.resultText.get();
    (void)updateBay(enclosure, [&bay, &local, &text, &textBefore] {
        static_cast<BayModuleState&>(bay) = static_cast<const BayModuleState&>(local);
        // Leaves alone a text that another thread stored meanwhile, if this reading changed none.
        if (text != textBefore) {
            bay.resultText.set(std::move(text));
        }
    });
}
