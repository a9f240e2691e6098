// The train catalogue reader:
//   file:      entry* EOF
//   entry:     TRAIN STRING "{" INTEGER(n: 0-10) STRING*n (LOCOMOTIVE | WAGON) parameter* "}"
//   parameter: LENGTH | AXLE_FRONT | AXLE_BACK | MAX_SPEED (locomotives only), "=" (INTEGER | REAL)

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_lexers.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

typedef CTrainCatalogLexer TrainWords;

// The file gives lengths in tenths of model units and speeds in km/h; each value is
// a float before and after its conversion.
float Convert(double value, int32_t keyword)
{
    float number = static_cast<float>(value);
    if (keyword == TrainWords::kMaxSpeed)
        return static_cast<float>(number / 3.6);
    return static_cast<float>(number * 10.0);
}

// The texts of the entry being read, freed when it is done with.
struct t_entry_texts {
    char *name = nullptr;
    char *models[kMaxVehicleModels] = {};
    int modelCount = 0;

    ~t_entry_texts()
    {
        std::free(name);
        for (int i = 0; i < modelCount; ++i)
            std::free(models[i]);
    }
};

class CTrainCatalogParser {
public:
    CTrainCatalogParser(CCatalogInput *input, TGList<CCatalogTrain *> *locomotives, TGList<CCatalogTrain *> *wagons)
        : m_input(input), m_locomotives(locomotives), m_wagons(wagons)
    {
        // One record for the whole file: a value an entry leaves out keeps the value
        // of an earlier entry. Model names never carry over.
        std::memset(&m_params, 0, sizeof(m_params));
    }

    // 1 when the whole file was read, 0 at a syntax error.
    int ReadFile()
    {
        for (;;) {
            int32_t kind = m_input->NextKind();
            if (kind == kTokenEof)
                return !m_input->Failed();
            if (kind != TrainWords::kTrain || !ReadEntry())
                return 0;
        }
    }

private:
    bool ReadEntry()
    {
        t_entry_texts texts;
        texts.name = m_input->NextString();
        if (!texts.name || !ReadModels(&texts))
            return false;

        int32_t vehicleKind = m_input->NextKind();
        if (vehicleKind != TrainWords::kLocomotive && vehicleKind != TrainWords::kWagon)
            return false;
        bool locomotive = vehicleKind == TrainWords::kLocomotive;
        if (!ReadParameters(locomotive))
            return false;

        m_params.kind = locomotive ? VEHICLE_LOCOMOTIVE : VEHICLE_WAGON;
        m_params.modelCount = texts.modelCount;
        for (int i = 0; i < kMaxVehicleModels; ++i)
            m_params.models[i] = texts.models[i];
        CCatalogTrain *entry = new (std::nothrow) CCatalogTrain(texts.name, m_params);
        ASSERT(entry);
        (locomotive ? m_locomotives : m_wagons)->add_tail(entry);
        return true;
    }

    // "{", the count n (0-10) and n model names.
    bool ReadModels(t_entry_texts *texts)
    {
        if (m_input->NextKind() != TrainWords::kOpenBrace)
            return false;
        int32_t count;
        if (!m_input->NextInteger(&count) || count < 0 || count > kMaxVehicleModels)
            return false;
        while (texts->modelCount < count) {
            char *model = m_input->NextString();
            if (!model)
                return false;
            texts->models[texts->modelCount++] = model;
        }
        return true;
    }

    // Parameters up to and including "}".
    bool ReadParameters(bool locomotive)
    {
        for (;;) {
            int32_t keyword = m_input->NextKind();
            float *field;
            if (keyword == TrainWords::kCloseBrace)
                return true;
            else if (keyword == TrainWords::kLength)
                field = &m_params.length;
            else if (keyword == TrainWords::kAxleFront)
                field = &m_params.frontAxle;
            else if (keyword == TrainWords::kAxleBack)
                field = &m_params.backAxle;
            else if (keyword == TrainWords::kMaxSpeed && locomotive)
                field = &m_params.topSpeed;
            else
                return false;

            double value;
            if (!m_input->ReadAssignedNumber(TrainWords::kEquals, &value))
                return false;
            *field = Convert(value, keyword);
        }
    }

    CCatalogInput *m_input;
    TGList<CCatalogTrain *> *m_locomotives;
    TGList<CCatalogTrain *> *m_wagons;
    t_train_params m_params;
};

}  // namespace

int CRailwayGraph::LoadTrainCatalog(const char *path)
{
    CTrainCatalogLexer *lexer = new (std::nothrow) CTrainCatalogLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(path)) {
        DebugLog("Cannot open train catalog '%s'", path);
        return 0;
    }
    CTrainCatalogParser parser(&input, &m_locomotives, &m_wagons);
    if (!parser.ReadFile()) {
        DebugLog("%s", "Train catalog syntax error");
        return 0;
    }
    return 1;
}
