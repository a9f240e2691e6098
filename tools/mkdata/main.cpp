// mkdata <data source folder> <program folder>
//
// Makes the sample data the game reads from its program folder: the hand-written
// files of the source folder and everything generated from our own procedures. The
// same inputs always give the same bytes.

#include "default_skins.h"
#include "font_texture.h"
#include "hand_written.h"
#include "interface_textures.h"
#include "models.h"
#include "music.h"
#include "output_tree.h"
#include "sky.h"
#include "sounds.h"
#include "typeface.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdata <data source folder> <program folder>\n");
        return 2;
    }
    COutputTree tree(argv[2]);
    // What the run needs of the system is checked before anything is made, so that a
    // missing part ends the run at once rather than after most of its work.
    CTypeface typeface;
    RequireWmaEncoder();
    CopyHandWritten(argv[1], tree);
    MakeSkies(tree);
    MakeDefaultSkins(tree);
    MakeFontTexture(tree, typeface);
    MakeInterfaceTextures(tree, typeface, argv[1]);
    MakeModels(tree, argv[1]);
    MakeSounds(tree);
    MakeMusic(tree);
    tree.Commit();
    return 0;
}
