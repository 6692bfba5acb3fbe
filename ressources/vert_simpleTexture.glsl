#version 110

// The full-screen quad of the light-shaft pass, placed by the fixed-function matrices.
// Texture coordinate set 0 carries the quad's position in the occlusion image (s, t)
// and the extent of that image within its texture (r): 1.0 for the framebuffer
// texture, 0.5 when the image fills only the lower-left quarter of a copy.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
