#pragma once

#include <string>
#include <vector>

// Reads the reference vectors in tests/data: a header line of column names,
// then rows of numbers. Values are kept as the doubles the text denotes;
// narrowing a 9-digit value to float gives back the exact float.
struct ReferenceCsv
{
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;

    // Empty (no columns) if the file cannot be read.
    static ReferenceCsv load (const std::string& path);

    // Index of a named column, or -1.
    int column (const std::string& name) const;

    // All values of a named column (empty if there is no such column).
    std::vector<double> values (const std::string& name) const;
    std::vector<float> floats (const std::string& name) const;

    // Absolute path of a file under tests/data.
    static std::string dataPath (const std::string& relativePath);
};
