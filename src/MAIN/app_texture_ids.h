#pragma once

// Application textures that the application's own screens draw, by their index in the
// application texture table.
enum : int {
    APPTEX_DETAIL = 0,
    APPTEX_DETAIL_LIGHT = 1,
    APPTEX_PROGRESS_BAR = 3,
    APPTEX_PROGRESS_ENGINE = 4,  // three pictures, 4 to 6
    APPTEX_PROGRESS_WAGON = 7,   // three pictures, 7 to 9
    APPTEX_CURSOR = 23,
    APPTEX_DIALOG_CORNER = 198,
    APPTEX_DIALOG_TOP = 199,
    APPTEX_DIALOG_LEFT = 200,
    APPTEX_DIALOG_MIDDLE = 201,
    APPTEX_COUNT = 285,
};
