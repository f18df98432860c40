// Writes starting inputs for the fuzz targets whose inputs are hard to come upon by mutation
// (pictures, saved states with their checksums, level texts, URLs) into <folder>/<target>/.
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/defs.h"
#include "game/my_app.h"

namespace {

std::filesystem::path root;

void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary) << bytes;
}

std::string Utf16(const std::string& ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
}

void StateFiles() {
    Ref<c_MyApp> app = New<c_MyApp>();
    app->m_options[option::kSound] = option::kSoundDefault;
    const std::string fresh = app->p_SaveString().ToUtf8();
    // Two levels done, a badge won: every section holds something and passes its checksum.
    for (int r = 0; r < 2; ++r) {
        app->m_progress[progress::TopTenOf(r + 1)] = 1200 + r;
        app->m_progress[progress::RecordOf(r + 1)] = 40;
    }
    app->m_badges[3] = 1;
    const std::string played = app->p_SaveString().ToUtf8();
    Write("app_state_file_fuzz", "fresh", fresh);
    Write("app_state_file_fuzz", "played", played);
    Write("app_state_file_fuzz", "played_utf8_bom", "\xEF\xBB\xBF" + played);
    Write("app_state_file_fuzz", "played_utf16le", Utf16(played, true));
    Write("app_state_file_fuzz", "played_utf16be", Utf16(played, false));
    Write("app_state_file_fuzz", "played_latin1", played + "\xE9");
}

void AppendPng(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A picture of each channel count at a few sizes, behind each kind of layout header.
void Pictures() {
    const int sizes[][2] = {{1, 1}, {36, 36}, {64, 16}, {72, 144}};
    // A game sheet, a strip of eight frames, frames of 9 by 11 with gutters and a mid handle.
    const std::string headers[] = {std::string("\x0A\x01\x00\x00\x00", 5), std::string("\x27\x02\x07\x00\x00", 5),
                                   std::string("\x28\x07\x08\x0A\x30", 5)};
    for (int channels = 1; channels <= 4; ++channels) {
        for (const auto& size : sizes) {
            std::vector<unsigned char> pixels(static_cast<size_t>(size[0]) * size[1] * channels);
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i / 16 * 37 + channels);
            std::string png;
            stbi_write_png_to_func(AppendPng, &png, size[0], size[1], channels, pixels.data(), size[0] * channels);
            for (size_t h = 0; h < std::size(headers); ++h) {
                Write("graphics_png_fuzz",
                      std::to_string(channels) + "ch_" + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                          "_" + std::to_string(h),
                      headers[h] + png);
            }
        }
    }
}

void Levels() {
    Ref<c_MyApp> app = New<c_MyApp>();
    // Level 1 with ten penguins, built only; level 6 with fifty, played.
    Write("game_level_fuzz", "level1", std::string("\x00\x09", 2) + app->p_GetLevDat(1).ToUtf8());
    Write("game_level_fuzz", "default_level", std::string("\x85\x31", 2) + app->p_GetLevDat(16).ToUtf8());
}

void Urls() {
    const char* urls[] = {"http://example.org/check?v=1#top", "https://user:secret@host:8080/a/b",
                          "host/path", "ftp://[::1]:21/", "http://h:99999999999/"};
    int n = 0;
    for (const char* url : urls) Write("net_url_fuzz", "url" + std::to_string(n++), url);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    StateFiles();
    Pictures();
    Levels();
    Urls();
    gc_collect();
    return 0;
}
