#pragma once

#include "COMMON/config_record.h"

// What a configuration record says about texture loading, by option kind: 0 the
// default bytes per pixel (2); 1 the size limit, `max_tex_size` except that 512 gives
// 1024; 2 whether to compress (1 when the stored capability record reports DXT1 or DXT5
// and `no_tex_compress` is off); 3 the larger size limit, `max_tex_size` but at least
// 512; 4 256; any other kind 0.
int TextureOption(const t_config &config, int kind);
