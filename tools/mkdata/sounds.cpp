#include "sounds.h"

#include "mkdata_fail.h"
#include "parallel.h"
#include "sound_recipes.h"
#include "wav.h"

#include <string>

namespace {

// Larger files are streamed by the game instead of loaded whole.
constexpr size_t kMaxWavBytes = 200000;
constexpr float kSoundPeakDecibels = -3;
// One-shot sounds end in a short fade so that cutting a tail never clicks.
constexpr float kSoundEndFadeSeconds = 0.01f;

}  // namespace

void MakeSounds(COutputTree &tree)
{
    std::vector<t_sound_recipe> recipes = GameSoundRecipes();
    for (const auto &more : {MachineSoundRecipes(), AmbientSoundRecipes()})
        recipes.insert(recipes.end(), more.begin(), more.end());

    std::vector<std::vector<uint8_t>> files(recipes.size());
    ParallelFor(static_cast<int>(recipes.size()), [&](int i) {
        t_samples samples = recipes[i].make();
        if (recipes[i].use == e_sound_use::once)
            FadeOut(samples, SampleCount(kSoundEndFadeSeconds, kWavRate));
        Normalise(samples, kSoundPeakDecibels);
        files[i] = EncodeWav(samples);
    });
    for (size_t i = 0; i < recipes.size(); ++i) {
        if (files[i].size() > kMaxWavBytes)
            Fail("the sound %s takes %zu bytes, more than the %zu the game loads whole", recipes[i].path, files[i].size(),
                 kMaxWavBytes);
        tree.Write(recipes[i].path, files[i]);
    }
}
