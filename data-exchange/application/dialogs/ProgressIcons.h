#pragma once
// The icons of the progress dialogs' animation, by their resource ids (155 to 169, then
// 179): sixteen frames of a turning wheel drawn at run time. Any other id gives a null icon.

#include <QIcon>

QIcon LoadProgressIcon(int id);
