// Fuzz target for the name editor: each byte one typed character, byte 8 a Backspace key press.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/script.h"
#include "screens/name_entry.h"

namespace {

bool refused(uint8_t c) {
    return c == 8 || c == 13 || c == 27 || c == '`';
}

// What the editor must hold after `c` is typed, kept as a plain string.
void typeInto(std::string* model, uint8_t c) {
    if (c == 0 || refused(c) || model->size() >= size_t(MAX_NAME_LENGTH)) return;
    model->push_back(char(c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // init reuses its buffer, so calling it for every input starts each one empty without leaking.
    nameEntry.init();
    FUZZ_CHECK(nameEntry.text()[0] == 0);
    std::string model;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if (c == 8) {
            // The key press reaches the editor as Backspace, then as the character 8, which is refused.
            nameEntry.backspace();
            if (!model.empty()) model.pop_back();
        }
        nameEntry.append(c);
        typeInto(&model, c);

        const char* text = nameEntry.text();
        const size_t length = strnlen(text, MAX_NAME_LENGTH + 1);
        FUZZ_CHECK(length <= size_t(MAX_NAME_LENGTH));  // zero-terminated within its 20 bytes
        for (size_t k = 0; k < length; ++k) FUZZ_CHECK(!refused(uint8_t(text[k])));
        FUZZ_CHECK(model == std::string(text, length));
    }
    scriptClearMessages();
    return 0;
}
