#version 110

// The full-screen quad of the light-shaft pass, placed by the fixed-function matrices.
// Texture coordinate set 0 carries the quad's position in the texture that holds the
// occlusion image (s, t) and in the image itself (p, q, 0 to 1): the image lies inset
// in the framebuffer texture, or in the lower-left quarter of a copy.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
