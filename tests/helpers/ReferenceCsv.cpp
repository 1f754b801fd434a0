/*
 * Loads a comma-separated table: the first line gives the column names and each later non-blank
 * line a row of numbers parsed with strtod. Columns are then looked up by name and read down every
 * row.
 */
#include "ReferenceCsv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
    std::vector<std::string> splitLine (const std::string& line)
    {
        std::vector<std::string> fields;
        std::stringstream stream (line);
        std::string field;

        // Splitting on ',' and dropping a trailing '\r' turns the CRLF line "a,b\r" into {"a",
        // "b"}; a trailing comma adds no empty field.
        while (std::getline (stream, field, ','))
        {
            if (! field.empty() && field.back() == '\r')
                field.pop_back();
            fields.push_back (field);
        }

        return fields;
    }
}

ReferenceCsv ReferenceCsv::load (const std::string& path)
{
    ReferenceCsv csv;
    std::ifstream file (path);
    std::string line;

    // An empty or unreadable file leaves both columns and rows empty.
    if (! std::getline (file, line))
        return csv;

    csv.columns = splitLine (line);

    while (std::getline (file, line))
    {
        if (line.empty() || line == "\r")
            continue;

        std::vector<double> row;
        for (const auto& field : splitLine (line))
            row.push_back (std::strtod (field.c_str(), nullptr));

        csv.rows.push_back (std::move (row));
    }

    return csv;
}

int ReferenceCsv::column (const std::string& name) const
{
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k] == name)
            return static_cast<int> (k);

    return -1;
}

std::vector<double> ReferenceCsv::values (const std::string& name) const
{
    std::vector<double> result;
    const int index = column (name);

    if (index < 0)
        return result;

    for (const auto& row : rows)
        result.push_back (static_cast<size_t> (index) < row.size() ? row[static_cast<size_t> (index)] : 0.0);

    return result;
}

std::vector<float> ReferenceCsv::floats (const std::string& name) const
{
    std::vector<float> result;
    for (double v : values (name))
        result.push_back (static_cast<float> (v));
    return result;
}

std::string ReferenceCsv::dataPath (const std::string& relativePath)
{
    return std::string (TARNHOWL_TEST_DATA_DIR) + "/" + relativePath;
}
