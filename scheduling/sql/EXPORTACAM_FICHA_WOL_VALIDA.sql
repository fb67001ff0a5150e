-- Whether sheet p_nrorc can go to the nesting program: one row, retorno 1 with the values its
-- command file needs, else 0 with the reason in mensagem (the first failing check in the order
-- below). Of several CAM operations or material lines, the line of the lowest key serves. Empty
-- means null, empty or blanks, as the old server compared. One SQL statement, so a project
-- export's query takes it in as a join instead of a call per item.
CREATE FUNCTION EXPORTACAM_FICHA_WOL_VALIDA(p_nrorc integer)
RETURNS TABLE (retorno integer, desenho citext, revisao citext, fantasia citext, caminho citext, setmachine citext,
               material citext, espessura double precision, maquinasgas citext, mensagem text)
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN m.texto = '' THEN 1 ELSE 0 END, f.desenho, f.revisao, c.fantasia, c.caminho, pt.machinecam,
       mp.descsigma, mp.altura, mp.descsigma, m.texto
FROM (SELECT 1) um
LEFT JOIN LATERAL (SELECT x.desenho, x.revisao, x.cliente FROM cadficha x WHERE x.nrorc = p_nrorc LIMIT 1) f ON true
LEFT JOIN LATERAL (SELECT x.fantasia, x.caminho FROM cadcli x WHERE x.codicli = f.cliente LIMIT 1) c ON true
LEFT JOIN LATERAL (SELECT p.machinecam, true AS achou
                   FROM caditemorc i JOIN cadposto p ON p.codigo = i.par1
                   WHERE i.nrorc = p_nrorc AND i.tipo = 'PT' AND p.exportacam = 1
                   ORDER BY i.auto LIMIT 1) pt ON true
LEFT JOIN LATERAL (SELECT pr.descsigma, pr.altura, true AS achou
                   FROM caditemorc i JOIN cadpro pr ON pr.codigo = i.par1
                   WHERE i.nrorc = p_nrorc AND i.tipo = 'MP'
                   ORDER BY i.auto LIMIT 1) mp ON true
CROSS JOIN LATERAL (
    SELECT CASE
        WHEN rtrim(coalesce(f.desenho, '')) = '' THEN 'A ficha nr ' || p_nrorc || ' esta sem o código do Desenho.'
        WHEN rtrim(coalesce(c.fantasia, '')) = '' OR rtrim(coalesce(c.caminho, '')) = ''
            THEN 'É necessário definir o nome fantasia do cliente e o campo caminho.'
        WHEN pt.achou IS NULL THEN 'Operação de CAM não informada na ficha técnica nr ' || p_nrorc
        WHEN rtrim(coalesce(pt.machinecam, '')) = ''
            THEN 'É necessário Informar o campo Machine CAM na Operação CAM da ficha técnica nr ' || p_nrorc
        WHEN mp.achou IS NULL THEN 'É necessário definir uma Matéria Prima para a ficha nr ' || p_nrorc
        WHEN rtrim(coalesce(mp.descsigma, '')) = '' THEN 'Matéria Prima da Ficha nr ' || p_nrorc || ' sem Descrição.'
        WHEN mp.altura IS NULL THEN 'Matéria Prima da Ficha nr ' || p_nrorc || ' sem Espessura.'
        ELSE ''
    END AS texto) m
$$;
