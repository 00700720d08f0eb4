#pragma once

#include <QLineEdit>
#include <initializer_list>

// The game reads modules in Windows-1251, where a letter it lacks would become "?". True, after
// saying so and putting the cursor into the first such field, when a field holds one.
bool RefusesForeignLetters(std::initializer_list<QLineEdit*> fields);
