// Assist's text utilities and the device report.
#include "ecs/assist/assist.h"
#include "engine/application.h"
#include "engine/text_codecs.h"

namespace GameMain::ECS {

// A tag is '<', one character that is not a line break, everything up to the next '>', and that '>'
// (the pattern "<(.[^>]*)>"). Scanned by hand: a regular-expression engine recurses once per character
// of a match and overflows the stack on a long text.
std::string Assist::StripHTML(std::string_view htmlString) {
    std::string text;
    text.reserve(htmlString.size());
    for (size_t i = 0; i < htmlString.size(); ++i) {
        const char c = htmlString[i];
        if (c == '<' && i + 1 < htmlString.size() && htmlString[i + 1] != '\n' && htmlString[i + 1] != '\r') {
            size_t close = htmlString.find('>', i + 2);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        text += c;
    }
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "<br/>\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Assist::ToBase64(std::string_view strCont) {
    return engine::Base64Encode(strCont);
}

DeviceFacts DeviceFacts::Current() {
    DeviceFacts f;
    f.operatingSystem = engine::SystemInfo::operatingSystem();
    f.processorType = engine::SystemInfo::processorType();
    f.graphicsMemorySize = engine::SystemInfo::graphicsMemorySize();
    f.graphicsDeviceVendor = engine::SystemInfo::graphicsDeviceVendor();
    f.graphicsDeviceID = engine::SystemInfo::graphicsDeviceID();
    f.graphicsDeviceVersion = engine::SystemInfo::graphicsDeviceVersion();
    f.graphicsShaderLevel = engine::SystemInfo::graphicsShaderLevel();
    f.supportsShadows = engine::SystemInfo::supportsShadows();
    f.supportsImageEffects = engine::SystemInfo::supportsImageEffects();
    f.processorCount = engine::SystemInfo::processorCount();
    f.systemMemorySize = engine::SystemInfo::systemMemorySize();
    f.graphicsDeviceName = engine::SystemInfo::graphicsDeviceName();
    f.deviceUniqueIdentifier = engine::SystemInfo::deviceUniqueIdentifier();
    f.deviceName = engine::SystemInfo::deviceName();
    f.deviceModel = engine::SystemInfo::deviceModel();
    return f;
}

std::string Assist::GetDevicesInfo() {
    return GetDevicesInfo(DeviceFacts::Current());
}

std::string Assist::GetDevicesInfo(const DeviceFacts& f) {
    auto yes = [](bool b) { return std::string(b ? "True" : "False"); };
    const std::pair<const char*, std::string> lines[] = {
        {"操作系统名称: ", f.operatingSystem + "<br />"},
        {"处理器名称: ", f.processorType + "<br />"},
        {"处理器数量: ", std::to_string(f.processorCount) + "<br />"},
        {"当前系统内存大小: ", std::to_string(f.systemMemorySize) + "MB<br />"},
        {"当前显存大小: ", std::to_string(f.graphicsMemorySize) + "MB<br />"},
        {"显卡名字: ", f.graphicsDeviceName + "<br />"},
        {"显卡厂商: ", f.graphicsDeviceVendor + "<br />"},
        {"显卡的标识符代码: ", std::to_string(f.graphicsDeviceID) + "<br />"},
        {"显卡厂商的标识符代码: ", std::to_string(f.graphicsDeviceVendorID) + "<br />"},
        {"该显卡所支持的图形API版本: ", f.graphicsDeviceVersion + "<br />"},
        {"图形设备着色器性能级别: ", std::to_string(f.graphicsShaderLevel) + "<br />"},
        {"是否支持内置阴影: ", yes(f.supportsShadows) + "<br />"},
        {"是否支持图像效果: ", yes(f.supportsImageEffects) + "<br />"},
        {"设备唯一标识符: ", f.deviceUniqueIdentifier + "<br />"},
        {"用户定义的设备的名称: ", f.deviceName + "<br />"},
        {"设备的模型: ", f.deviceModel + "<br />"},
    };
    std::string out = "设备信息<br />\n";
    for (const auto& [label, value] : lines) out += std::string(label) + value + "\n";
    return out;
}

}  // namespace GameMain::ECS
