/*
 * Works out a folder path purely by joining the input texts. TablePath folds the platform into one
 * of five columns, picks the row by kind, and then the cell by column and debug flag. Some rows
 * extend another row by calling TablePath again with the same inputs. Paths joined here end in
 * "/", while the phones' release DataPath is sdCard exactly as given.
 */
#include "shell/path_table.h"

namespace Scripts {
namespace {

using engine::Platform;

enum class Column { Android, IPhone, WindowsEditor, WindowsPlayer, MacOS };

Column ColumnOf(Platform p) {
    switch (p) {
        case Platform::Android:
            return Column::Android;
        case Platform::IPhone:
            return Column::IPhone;
        case Platform::WindowsEditor:
            return Column::WindowsEditor;
        case Platform::MacOS:
            return Column::MacOS;
        // Both leave the switch for the shared return below, which also catches a value outside
        // the enum.
        case Platform::WindowsPlayer:
        case Platform::Linux:
            break;
    }
    return Column::WindowsPlayer;
}

// D cut after its last "/": the folder that holds D, with its trailing "/".
std::string DataParent(const std::string& d) {
    // "/app/Game" gives "/app/", a text without any "/" gives an empty one, and a text that
    // already ends in "/" comes back whole.
    size_t slash = d.rfind('/');
    return slash == std::string::npos ? std::string() : d.substr(0, slash + 1);
}

}  // namespace

std::optional<std::string> TablePath(PathKind kind, const PathInputs& in) {
    const std::string& P = in.persistent;
    const std::string& S = in.streaming;
    const std::string& D = in.data;
    const std::string& name = in.name;
    const Column col = ColumnOf(in.platform);
    const bool phone = col == Column::Android || col == Column::IPhone;
    switch (kind) {
        case PathKind::SandBoxPath:
            if (col == Column::MacOS) return in.debug ? S + "/" : DataParent(D) + name + "/";
            if (!in.debug) return P + "/" + name + "/";
            if (col == Column::Android) return P + name + "/";
            if (col == Column::IPhone) return S + name + "/";
            return S + "/";
        case PathKind::InPkgPath:
            if (col == Column::MacOS) return std::nullopt;
            return S + "/";
        case PathKind::LuaPath:
            if (phone) return P + "/" + name + "/lua/";
            if (col == Column::MacOS) return DataParent(D) + name + "/";
            // Phones and MacOS have returned by now, so this is a Windows column in release: the
            // player gets S + "/lua/", the editor P + "/" + name + "/lua/".
            if (!in.debug) return *TablePath(PathKind::DataPath, in) + "lua/";
            if (col == Column::WindowsEditor) return D + "/Res/lua/";
            return S + "/lua/";
        case PathKind::DataPath:
            if (!in.debug) {
                if (phone) return in.sdCard;
                if (col == Column::WindowsPlayer) return S + "/";
                return P + "/" + name + "/";
            }
            if (col == Column::Android) return P + name + "/";
            if (col == Column::IPhone) return S + name + "/";
            return S + "/";
        case PathKind::LuaPathOnSandBox:
            if (phone) return S + "/lua/";
            if (col == Column::WindowsEditor && in.debug) return D + "/Res/lua/";
            // SandBoxPath has a value in every column, so the dereference holds. MacOS in debug
            // mode, for instance, gives S + "/lua/".
            return *TablePath(PathKind::SandBoxPath, in) + "lua/";
        case PathKind::LuaPathOnPkg:
            // InPkgPath is empty only for MacOS, which this branch excludes; a new column without
            // a package path must not reach this dereference.
            if (phone) return *TablePath(PathKind::InPkgPath, in) + "lua/";
            return S + "/lua/";
    }
    return std::nullopt;
}

}  // namespace Scripts
