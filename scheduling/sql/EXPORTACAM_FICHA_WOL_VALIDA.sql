-- Whether sheet p_nrorc can go to the nesting program: retorno 1 with the values its command file
-- needs, else 0 with the reason in mensagem. Of several CAM operations or material lines, the
-- line of the lowest key serves. Empty means null, empty or blanks, as the old server compared.
CREATE FUNCTION EXPORTACAM_FICHA_WOL_VALIDA(p_nrorc integer, OUT retorno integer, OUT desenho citext,
                                            OUT revisao citext, OUT fantasia citext, OUT caminho citext,
                                            OUT setmachine citext, OUT material citext,
                                            OUT espessura double precision, OUT maquinasgas citext,
                                            OUT mensagem text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_cliente integer;
    v_achou boolean;
BEGIN
    retorno := 0;
    mensagem := '';
    SELECT f.desenho, f.revisao, f.cliente INTO desenho, revisao, v_cliente
    FROM cadficha f WHERE f.nrorc = p_nrorc LIMIT 1;
    IF rtrim(coalesce(desenho, '')) = '' THEN
        mensagem := 'A ficha nr ' || p_nrorc || ' esta sem o código do Desenho.';
        RETURN;
    END IF;
    SELECT c.fantasia, c.caminho INTO fantasia, caminho FROM cadcli c WHERE c.codicli = v_cliente LIMIT 1;
    IF rtrim(coalesce(fantasia, '')) = '' OR rtrim(coalesce(caminho, '')) = '' THEN
        mensagem := 'É necessário definir o nome fantasia do cliente e o campo caminho.';
        RETURN;
    END IF;
    SELECT p.machinecam, true INTO setmachine, v_achou
    FROM caditemorc i JOIN cadposto p ON p.codigo = i.par1
    WHERE i.nrorc = p_nrorc AND i.tipo = 'PT' AND p.exportacam = 1
    ORDER BY i.auto LIMIT 1;
    IF v_achou IS NULL THEN
        mensagem := 'Operação de CAM não informada na ficha técnica nr ' || p_nrorc;
        RETURN;
    END IF;
    IF rtrim(coalesce(setmachine, '')) = '' THEN
        mensagem := 'É necessário Informar o campo Machine CAM na Operação CAM da ficha técnica nr ' || p_nrorc;
        RETURN;
    END IF;
    v_achou := NULL;
    SELECT pr.descsigma, pr.altura, pr.descsigma, true INTO material, espessura, maquinasgas, v_achou
    FROM caditemorc i JOIN cadpro pr ON pr.codigo = i.par1
    WHERE i.nrorc = p_nrorc AND i.tipo = 'MP'
    ORDER BY i.auto LIMIT 1;
    IF v_achou IS NULL THEN
        mensagem := 'É necessário definir uma Matéria Prima para a ficha nr ' || p_nrorc;
        RETURN;
    END IF;
    IF rtrim(coalesce(material, '')) = '' THEN
        mensagem := 'Matéria Prima da Ficha nr ' || p_nrorc || ' sem Descrição.';
        RETURN;
    END IF;
    IF espessura IS NULL THEN
        mensagem := 'Matéria Prima da Ficha nr ' || p_nrorc || ' sem Espessura.';
        RETURN;
    END IF;
    retorno := 1;
END
$$;
