// The shadow depth pass writes depth only; the target has no colour attachment.
// Nothing to compute per fragment.
#version 330 core

void main() {
}
