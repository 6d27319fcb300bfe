// Stored preference texts ("{tag}|{value}") are read back at every start; the preferences file is on the
// device, so every stored text is outside input. Stores the input under a key in a preferences file in a
// scratch folder, reads it as the storage adapter's read handler does, and writes what it read back
// through the preferences store.
//
// Promises checked: the preferences give back the text stored; a text without exactly one '|' reads as
// nothing; a read value has the kind its tag names; written again under its tag (directly and through the
// store's queue) it reads back the same; a malformed value fails only with FormatError.
#include <cmath>
#include <string>

#include "ecs/value.h"
#include "engine/prefs.h"
#include "fuzz_support.h"
#include "shell/prefs_store.h"

namespace {

using GameMain::ECS::Value;
using GameMain::ECS::ValueKind;
using qbfuzz::Check;

constexpr const char* kKey = "Fuzz.value";

bool Same(const Value& a, const Value& b) {
    if (a.kind() == ValueKind::Single && b.kind() == ValueKind::Single && std::isnan(a.AsSingle()))
        return std::isnan(b.AsSingle());
    if (a.kind() == ValueKind::Double && b.kind() == ValueKind::Double && std::isnan(a.AsDouble()))
        return std::isnan(b.AsDouble());
    return a == b;
}

ValueKind KindOfTag(std::string_view tag) {
    if (tag == "Int" || tag == "Int32") return ValueKind::Int32;
    if (tag == "Float" || tag == "Single") return ValueKind::Single;
    if (tag == "Double") return ValueKind::Double;
    if (tag == "Long" || tag == "Int64") return ValueKind::Int64;
    if (tag == "String") return ValueKind::String;
    if (tag == "Bool" || tag == "Boolean") return ValueKind::Boolean;
    return ValueKind::Empty;
}

Value Read() {
    try {
        return Scripts::ReadPrefsValue(kKey);
    } catch (const GameMain::ECS::FormatError&) {
        return Value();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Prefs::SetStorePath(qbfuzz::ScratchFolder::Path() + "/prefs.sqlite");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Prefs::SetString(kKey, text);
    Check(engine::Prefs::GetString(kKey) == text);
    Value read = Read();
    size_t bar = text.find('|');
    if (bar == std::string_view::npos || text.find('|', bar + 1) != std::string_view::npos) {
        Check(read.empty());
        return 0;
    }
    if (read.empty()) return 0;
    std::string_view tag = text.substr(0, bar);
    Check(read.kind() == KindOfTag(tag));

    engine::Prefs::SetString(kKey, Scripts::FormatPrefsText(tag, read));
    Check(Same(Read(), read));

    engine::Prefs::DeleteKey(kKey);
    Scripts::PrefsStore store;
    store.Write(kKey, tag, read);
    Check(store.pendingCount() == 1);
    store.Flush();
    Check(store.pendingCount() == 0);
    Check(Same(Read(), read));
    return 0;
}
