#pragma once
// Small level files for the loader's tests: every mesh is one triangle of three
// vertices in the plane y = 0, every material plain white without a texture.

#include <string>
#include <vector>

namespace level_text {

inline std::string mesh(const std::string& header) {
    return header + "\n3\n0 0 0\n1 0 0\n0 0 -1\n1\n0 1 2\n";
}

inline std::string material(const std::string& texture = "\"\"", const std::string& secondName = "\"\"") {
    return "\"White\"\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n0\n0\n" + texture + "\n" + secondName + "\n";
}

// The five meshes every table must hold, as mesh numbers 0 to 4.
inline std::vector<std::string> requiredHeaders() {
    return {"\"flp_LeftFlipperMesh\" 0 0", "\"flp_RightFlipperMesh\" 0 0", "\"orn_Board\" 0 0",
            "\"lau_Launcher\" 0 0", "\"hol_Hole\" 0 0"};
}

inline std::string level(const std::vector<std::string>& headers,
                         const std::vector<std::string>& materials = {material()}) {
    std::string text = "Meshes: " + std::to_string(headers.size()) + "\n";
    for (const std::string& header : headers) text += mesh(header);
    text += "Materials: " + std::to_string(materials.size()) + "\n";
    for (const std::string& entry : materials) text += entry;
    return text;
}

inline std::string requiredLevel() { return level(requiredHeaders()); }

// The required level with header `number` replaced.
inline std::string levelWithHeader(int number, const std::string& header) {
    std::vector<std::string> headers = requiredHeaders();
    headers[static_cast<std::size_t>(number)] = header;
    return level(headers);
}

}  // namespace level_text
