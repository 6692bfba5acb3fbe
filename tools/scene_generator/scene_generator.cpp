/*
 * Builds the models in memory, writes them as OBJ text with their material libraries, then paints
 * and writes the images those libraries name. SceneWriter carries the directory, the names written
 * so far and a failure flag from one write to the next. After the first failure its calls return
 * at once, and the final list comes back empty. One SkyShape serves both the sky meshes and the
 * sky paintings, so that geometry and texture follow the same vault.
 */
#include "scene_generator.h"

#include "ikal_builder.h"
#include "mesh_builder.h"
#include "scene_textures.h"
#include "sky_builder.h"
#include "tenso_builder.h"

#include <cstdio>

namespace {

struct MaterialEntry {
    std::string name, image;
};

// Runs of the structure along z: short over the structure round the light, which the
// start view looks into from close by, longer along the drift.
std::vector<double> structureRuns() {
    std::vector<double> cuts;
    for (double z = -5600.0; z < 5200.0; z += 700.0)
        cuts.push_back(z);
    // The first loop ends at 4900 and this one runs from 5200 to 115200, so the cuts stay in
    // ascending order, with one short step of 300 where the two spacings meet.
    for (double z = 5200.0; z < 117000.0; z += 5000.0)
        cuts.push_back(z);
    return cuts;
}

std::string materialLibrary(const std::vector<MaterialEntry>& materials) {
    // No comment lines: the program's reader reports every line it has no parser for.
    std::string text;
    for (const MaterialEntry& m : materials) {
        text += "newmtl " + m.name + "\n";
        text += "Ka 0.2 0.2 0.2\n";
        text += "Kd 1 1 1\n";
        text += "Ks 0 0 0\n";
        text += "d 1\n";
        text += "map_Kd " + m.image + "\n\n";
    }
    return text;
}

// The failure flag is sticky: once set, nothing more is written and no more names are added. Files
// written before the failure stay on disk.
class SceneWriter {
  public:
    explicit SceneWriter(const std::string& directory) : directory(directory) {}

    void text(const std::string& name, const std::string& content) {
        if (failed) return;
        std::string path = directory + "/" + name;
        // Binary mode: the bytes, line ends included, are the same on every platform.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // A short write counts as a failure just as a file that cannot be opened does. The handle
        // is closed below on both paths if there is one.
        if (!file || std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
            fail(path);
        } else {
            names.push_back(name);
        }
        if (file) std::fclose(file);
    }

    void image(const std::string& name, const Image& picture) {
        if (failed) return;
        std::string path = directory + "/" + name;
        if (picture.writePng(path))
            names.push_back(name);
        else
            fail(path);
    }

    std::vector<std::string> result() const { return failed ? std::vector<std::string>() : names; }

  private:
    void fail(const std::string& path) {
        std::fprintf(stderr, "scene_generator: cannot write %s\n", path.c_str());
        failed = true;
    }

    std::string directory;
    std::vector<std::string> names;
    bool failed = false;
};

} // namespace

std::vector<std::string> generateScene(const std::string& directory) {
    SceneWriter out(directory);

    MeshBuilder tenso(1);
    buildTenso(tenso);
    tenso.drawInRuns(structureRuns(), +1);
    out.text("TENSO.OBJ", tenso.objText("Quorvel structure: pylons, cables, girders, membranes, "
                                        "trees and ground; along the drift a valley with "
                                        "gantries, groves, a river and low clouds",
                                        "TENSO.MTL"));
    // The image names here must equal those passed to out.image below; nothing in this function
    // checks the pairing.
    out.text("TENSO.MTL", materialLibrary({{"steel", "steel.png"},
                                           {"truss", "truss.png"},
                                           {"membrane", "membrane.png"},
                                           {"foliage", "foliage.png"},
                                           {"ground", "ground.png"},
                                           {"cloud", "cloud.png"},
                                           {"water", "water.png"}}));

    MeshBuilder ikal(4);
    buildIkal(ikal);
    out.text("IKAL.OBJ", ikal.objText("Quorvel craft, nose towards -z", "IKAL.MTL"));
    out.text("IKAL.MTL", materialLibrary({{"hull", "ikal.png"}}));

    SkyShape skyShape;
    MeshBuilder sky1(2);
    buildSky(sky1, skyShape, "dusk");
    out.text("SKY1.OBJ", sky1.objText("Quorvel sky at dusk", "SKY1.MTL"));
    out.text("SKY1.MTL", materialLibrary({{"dusk", "sky1.png"}}));

    MeshBuilder sky2(2);
    buildSky(sky2, skyShape, "night");
    out.text("SKY2.OBJ", sky2.objText("Quorvel sky at night", "SKY2.MTL"));
    out.text("SKY2.MTL", materialLibrary({{"night", "sky2.png"}}));

    // The pictures are arguments, so they are painted before image() looks at the failure flag: an
    // earlier failure skips the writing but not the painting.
    out.image("steel.png", paintSteel());
    out.image("truss.png", paintTruss());
    out.image("membrane.png", paintMembrane());
    out.image("foliage.png", paintFoliage());
    out.image("cloud.png", paintClouds());
    out.image("water.png", paintWater());
    out.image("ground.png", paintGround());
    out.image("ikal.png", paintHull());
    out.image("sky1.png", paintDuskSky(skyShape));
    out.image("sky2.png", paintNightSky(skyShape));
    return out.result();
}
