/*
 * Copies every regular file under the source folder into the output tree unchanged, but only after
 * the track and train catalogues have loaded through the railway graph's own readers; a reader
 * result other than 1 ends the run. Files are listed recursively and sorted by full path, so the
 * tree is written in the same order on every run. Each file keeps its path relative to the source
 * folder.
 */
#include "hand_written.h"

#include "mkdata_fail.h"

#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both catalogues must read as the game reads them; the reader has already logged
// its diagnostic when one does not.
void CheckCatalogues(const fs::path &sourceFolder)
{
    CRailwayGraph graph(nullptr);
    fs::path tracks = sourceFolder / "DATA" / "TRACKINFO" / "track_catalog.txt";
    fs::path trains = sourceFolder / "DATA" / "TRACKINFO" / "trains_catalog.txt";
    if (graph.LoadTrackCatalog(tracks.c_str()) != 1)
        Fail("the track catalogue %s does not read", tracks.c_str());
    if (graph.LoadTrainCatalog(trains.c_str()) != 1)
        Fail("the train catalogue %s does not read", trains.c_str());
}

std::vector<uint8_t> ReadWhole(const fs::path &path)
{
    std::error_code error;
    std::vector<uint8_t> bytes(fs::file_size(path, error));
    std::ifstream in(path, std::ios::binary);
    // A failed size query, a stream that did not open or a read shorter than the reported size all
    // fail the run. An empty file reads zero bytes and passes.
    if (error || !in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        Fail("cannot read %s", path.c_str());
    return bytes;
}

}  // namespace

void CopyHandWritten(const fs::path &sourceFolder, COutputTree &tree)
{
    CheckCatalogues(sourceFolder);
    std::error_code error;
    std::vector<fs::path> files;
    // Listing stops at the first error, and that error is reported after the loop instead of being
    // skipped.
    for (fs::recursive_directory_iterator it(sourceFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (error)
        Fail("cannot list %s: %s", sourceFolder.c_str(), error.message().c_str());
    // Sorting removes the directory iterator's unspecified order from the output.
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files)
        tree.Write(file.lexically_relative(sourceFolder).string(), ReadWhole(file));
}
