/*
 * Forms a manifest line from a file's path and bytes, taking the MD5 through OpenSSL and the size
 * in decimal.
 */
#include <openssl/evp.h>

#include "quillabent-pack/pack.h"

namespace pack {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so the byte 0x0a gives "0a" with its leading zero.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string ManifestLine(std::string_view relativePath, std::string_view bytes) {
    return std::string(relativePath) + "|" + Md5Hex(bytes) + "|" + std::to_string(bytes.size());
}

}  // namespace pack
